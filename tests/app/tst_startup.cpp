// Start-up: the screen check, the first and later starts, and files that are not meets.
#include "meetfile.h"
#include "scriptedmessages.h"

#include "app/startup.h"
#include "common/labelfiles.h"
#include "db/journal.h"
#include "db/meetschema.h"

#include <QCryptographicHash>
#include <QDirIterator>
#include <QImage>

namespace {

// Every file below a folder with a hash of its bytes: shows that nothing was touched.
QMap<QString, QByteArray> snapshot(const QString &folder)
{
    QMap<QString, QByteArray> files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        QFile f(path);
        f.open(QIODevice::ReadOnly);
        files.insert(QDir(folder).relativeFilePath(path),
                     QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha1));
    }
    return files;
}

} // namespace

class TstStartup : public QObject
{
    Q_OBJECT

private:
    ScriptedMessages m_messages;

    Startup::Outcome start(AppState &state, const QString &folder, QSize screen = {12000, 9000})
    {
        state.messages = &m_messages;
        return Startup::run(state, screen, folder);
    }

private Q_SLOTS:
    void init() { m_messages.clear(); }

    void screenCheck_refusesBelow800x600BeforeAnyFile_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("exactly 800 x 600") << QSize(12000, 9000) << true;
        QTest::newRow("799 wide") << QSize(11985, 9000) << false;
        QTest::newRow("599 high") << QSize(12000, 8985) << false;
        QTest::newRow("wider than 16 bits") << QSize(38400, 21600) << true;
    }
    void screenCheck_refusesBelow800x600BeforeAnyFile()
    {
        QFETCH(QSize, screen);
        QFETCH(bool, accepted);
        QTemporaryDir dir;
        AppState state;
        const auto outcome = start(state, dir.path(), screen);
        QCOMPARE(outcome, accepted ? Startup::Outcome::Ready : Startup::Outcome::ScreenRefused);
        QCOMPARE(QSize(state.ScreenWidth, state.ScreenHeight), screen);
        QCOMPARE(m_messages.texts(), accepted ? QStringList{} : QStringList{Startup::ScreenRefusal});
        if (!accepted) {
            QCOMPARE(m_messages.last()->title, "Quendal");
            QVERIFY(QDir(dir.path()).isEmpty(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot));
            QVERIFY(state.AppFolder.isEmpty());
        }
    }

    void screenTwips_roundsPixelsHalfToEven()
    {
        QCOMPARE(Startup::screenTwips(QSizeF(800, 600)), QSize(12000, 9000));
        // 11998.5 and 9001.5 twips: halves go to the even neighbour.
        QCOMPARE(Startup::screenTwips(QSizeF(799.9, 600.1)), QSize(11998, 9002));
    }

    // What the station is told, and every line of trotwise.ini it refuses by number and text: it
    // never falls back silently to the meet file once the file says something it cannot use, and
    // a password typed into an address is never shown.
    void settings_fromTheCommandLineOrTheSettingsFile_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("ini"); // trotwise.ini; none when null
        QTest::addColumn<QString>("meet");
        QTest::addColumn<QString>("station");
        QTest::addColumn<QString>("error");
        const QString server = "postgresql://trotwise@showserver:5432/trotwise";
        const QStringList none;
        QTest::newRow("nothing configured: the file") << none << QString() << ""
                                                      << ""
                                                      << "";
        QTest::newRow("comments and a section only: the file")
            << none << "# the show's server\n; meet = " + server + "\n[Trotwise]\n\n"
            << ""
            << ""
            << "";
        QTest::newRow("meet and station")
            << none << "# the show's server\n meet = " + server + "\nStation=Entry Booth 2\n"
            << server << "Entry Booth 2"
            << "";
        QTest::newRow("saved by a Windows editor, its mark first")
            << none << QString(QChar(0xFEFF)) + "meet = " + server + "\r\n"
            << server << ""
            << "";
        QTest::newRow("command line before settings")
            << QStringList{"--meet", "postgres://desk@10.0.0.2/show"} << "meet=" + server
            << "postgres://desk@10.0.0.2/show"
            << ""
            << "";
        QTest::newRow("a password on the command line")
            << QStringList{"--meet", "postgresql://u:hunter2@h/db"} << QString() << ""
            << ""
            << "\"postgresql://u:*****@h/db\" (from the command line) cannot be used: it holds a password";
        QTest::newRow("a password as a parameter")
            << QStringList{"--meet", "postgresql://u@h/db?sslmode=require&Password=hunter2"} << QString() << ""
            << ""
            << "\"postgresql://u@h/db?sslmode=require&Password=*****\" (from the command line) cannot be used: "
               "it holds a password";
        QTest::newRow("a password in the file")
            << none << "meet = postgresql://trotwise:hun/ter2@showserver/trotwise?password=hunter2"
            << ""
            << ""
            << "line 1, \"meet = postgresql://trotwise:*****@showserver/trotwise?password=*****\", names an "
               "address that cannot be used: ";
        QTest::newRow("meet left empty") << none << "# shared meet\nmeet =\n"
                                         << ""
                                         << ""
                                         << "line 2, \"meet =\", gives no address after meet =.";
        QTest::newRow("a colon for the equals sign")
            << none << "Meet: " + server << ""
            << ""
            << "line 1, \"Meet: " + server + "\", has a colon where an equals sign belongs: write meet = ...";
        QTest::newRow("no key at all") << none << "showserver"
                                       << ""
                                       << ""
                                       << "line 1, \"showserver\", is not of the form key = value";
        QTest::newRow("an unknown key, even with --meet")
            << QStringList{"--meet", server} << "meet = " + server + "\nmeeting = no"
            << ""
            << ""
            << "line 2, \"meeting = no\", names \"meeting\", which is no setting of Trotwise";
        QTest::newRow("a malformed address")
            << none << "meet = showserver"
            << ""
            << ""
            << "trotwise.ini\" cannot be used: line 1, \"meet = showserver\", "
               "names an address that cannot be used: it is not of the form";
        QTest::newRow("a station without a name") << none << "meet = " + server + "\nstation = "
                                                  << ""
                                                  << ""
                                                  << "line 2, \"station =\", gives no name after station =.";
        QTest::newRow("the meet twice")
            << none << "meet = " + server + "\n\nmeet = " + server << ""
            << ""
            << "line 3, \"meet = " + server + "\", gives meet a second time (first on line 1).";
        QTest::newRow("bad port") << QStringList{"--meet", "postgresql://h:54x/db"} << QString() << ""
                                  << ""
                                  << "\"54x\" is no port number";
        QTest::newRow("--meet alone") << QStringList{"--meet"} << QString() << ""
                                      << ""
                                      << "it is missing";
    }
    void settings_fromTheCommandLineOrTheSettingsFile()
    {
        QFETCH(QStringList, arguments);
        QFETCH(QString, ini);
        QFETCH(QString, meet);
        QFETCH(QString, station);
        QFETCH(QString, error);
        QTemporaryDir dir;
        if (!ini.isNull()) {
            QFile file(dir.filePath("trotwise.ini"));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(ini.toUtf8());
        }
        QString told;
        const Startup::Settings read =
            Startup::settings(dir.path(), QStringList{"trotwise"} + arguments, &told);
        QCOMPARE(read.meet, meet);
        QCOMPARE(read.station, station);
        QVERIFY2(error.isEmpty() ? told.isEmpty() : told.contains(error), qPrintable(told));
        QVERIFY2(!told.contains("hunter2") && !told.contains("ter2@"), qPrintable(told));
    }

    void firstStart_buildsTheMeetAndLabels_secondStartChangesNothing()
    {
        // A label folder already there is used, its images written over.
        QTemporaryDir dir;
        QDir(dir.path()).mkdir("LabelFiles");
        QFile stale(dir.filePath("LabelFiles/formWfandS.bmp"));
        QVERIFY(stale.open(QIODevice::WriteOnly) && stale.write("not an image") > 0);
        stale.close();
        {
            AppState state;
            QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
            QCOMPARE(state.KORV.dataSource(), Startup::meetPath(dir.path()));
            QCOMPARE(MeetQuery::count(state.MeetDb(), "TblClass"), 17);
        }
        QCOMPARE(QDir(dir.filePath("LabelFiles")).entryList(QDir::Files).size(), 36);
        QCOMPARE(QImage(dir.filePath("LabelFiles/formWfandS.bmp")).size(), QSize(25, 105));
        // Only the meet and its labels: no building file left behind.
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 (QStringList{"KORVState2006.mdb", "LabelFiles"}));

        // A missing label stays missing; a changed class row stays changed.
        QFile::remove(dir.filePath("LabelFiles/formT.bmp"));
        {
            AppState state;
            QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
            Sql::exec(state.MeetDb(), "edit", "DELETE FROM TblClass WHERE ClassNumber = 13");
        }
        const auto before = snapshot(dir.path());
        {
            AppState state;
            QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
            QCOMPARE(MeetQuery::count(state.MeetDb(), "TblClass"), 16);
        }
        QCOMPARE(snapshot(dir.path()), before);
        QVERIFY(m_messages.log.isEmpty());
    }

    // A meet of an earlier version: without the indexes and the journal.
    void meetWithoutIndexes_getsThemAtStart_unlessAnotherProgramHoldsIt()
    {
        QTemporaryDir dir;
        const auto indexes = [](const QSqlDatabase &db) {
            return Sql::scalar(db, "count",
                               "SELECT count(*) FROM sqlite_master WHERE type = 'index' AND "
                               "name LIKE 'Idx%'")
                .toInt();
        };
        {
            AppState state;
            QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
            for (const MeetSchema::Index &index : MeetSchema::indexes())
                Sql::exec(state.MeetDb(), "drop", QStringLiteral("DROP INDEX %1").arg(index.name));
            Sql::exec(state.MeetDb(), "drop", "DROP TABLE TblJournal");
        }
        {
            DbConnection holder;
            holder.open(Startup::meetPath(dir.path()), DbConnection::Mode::ReadWrite);
            Sql::exec(holder.database(), "hold", "BEGIN IMMEDIATE");
            AppState state;
            QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
            QCOMPARE(indexes(state.MeetDb()), 0);
            QVERIFY(!Journal::checkPresent(state.MeetDb()));
            QCOMPARE(m_messages.log.size(), 1);
            QVERIFY2(m_messages.log[0].text.startsWith("The meet has no journal of its saves yet, and it could "
                                                       "not be added now: ") &&
                         m_messages.log[0].text.contains("locked"),
                     qPrintable(m_messages.log[0].text));
            Sql::exec(holder.database(), "let go", "ROLLBACK");
            m_messages.clear();
        }
        AppState state;
        QCOMPARE(start(state, dir.path()), Startup::Outcome::Ready);
        QCOMPARE(indexes(state.MeetDb()), int(MeetSchema::indexes().size()));
        QVERIFY(Journal::checkPresent(state.MeetDb()));
        QVERIFY(m_messages.log.isEmpty());
    }

    void failurePartWay_leavesNoMeetFile_aMissingFolderIsNotMade()
    {
        // A plain file where the label folder belongs: the labels cannot be written.
        QTemporaryDir dir;
        QFile blocker(dir.filePath("LabelFiles"));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();

        AppState state;
        QCOMPARE(start(state, dir.path()), Startup::Outcome::Failed);
        QCOMPARE(m_messages.log.size(), 1);
        QCOMPARE(m_messages.log[0].kind, ScriptedMessages::Kind::Fail);
        QVERIFY(m_messages.log[0].text.contains("LabelFiles"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
                 QStringList{"LabelFiles"});
        QVERIFY(!state.MeetDb().isOpen());

        // A program folder that is not there is named, and not made.
        const QString folder = dir.filePath("no/such/folder");
        AppState again;
        QCOMPARE(start(again, folder), Startup::Outcome::Failed);
        QVERIFY(m_messages.log[1].text.contains(QDir::toNativeSeparators(folder)));
        QVERIFY(!QFileInfo::exists(folder));
    }

    void foreignFile_isRefusedAndLeftUntouched_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("reason");
        QTest::newRow("zero bytes") << QByteArray() << "the file is empty";
        QTest::newRow("random bytes")
            << QByteArray("\x01\x02garbage that is not a database\xff", 36) << "it is not a database file";
        QTest::newRow("another SQLite file") << QByteArray("sqlite") << "it has no table TblClass";
        QTest::newRow("a meet missing a column")
            << QByteArray("meet-without-memo") << "its table TblJudge does not have the columns";
    }
    void foreignFile_isRefusedAndLeftUntouched()
    {
        QFETCH(QByteArray, content);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("KORVState2006.mdb");
        if (content == "sqlite") {
            DbConnection c;
            c.open(path, DbConnection::Mode::Create);
            Sql::exec(c.database(), "make", "CREATE TABLE Notes (Line TEXT)");
        } else if (content == "meet-without-memo") {
            MeetFixture::createMeet(dir.path());
            DbConnection c;
            c.open(path, DbConnection::Mode::ReadWrite);
            Sql::exec(c.database(), "alter", "ALTER TABLE TblJudge DROP COLUMN Memo");
        } else {
            QFile f(path);
            QVERIFY(f.open(QIODevice::WriteOnly));
            f.write(content);
        }
        const auto before = snapshot(dir.path());

        AppState state;
        QCOMPARE(start(state, dir.path()), Startup::Outcome::Failed);
        QCOMPARE(m_messages.log.size(), 1);
        const QString text = m_messages.log[0].text;
        QVERIFY2(text.contains(QDir::toNativeSeparators(path)), qPrintable(text));
        QVERIFY2(text.contains(reason), qPrintable(text));
        QVERIFY(!state.MeetDb().isOpen());
        QCOMPARE(snapshot(dir.path()), before);
    }
};

QTEST_MAIN(TstStartup)
#include "tst_startup.moc"
