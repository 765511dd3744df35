// A meet on a server: built in an empty database at a station's first start, refused in a database
// of other tables, named in the main window's caption, copied whole to a file and back, a save
// refused when another station changed what it read, and a broken connection told and mended.
#include "meetharness.h"
#include "testengine.h"

#include "app/frmcopymeet.h"
#include "app/frmmain.h"
#include "app/startup.h"
#include "db/engine.h"
#include "db/meetaddress.h"
#include "db/journal.h"
#include "db/meetcopy.h"
#include "db/meetfilecheck.h"
#include "db/writetransaction.h"
#include "entries/frmclassassignments.h"
#include "entries/frmentries.h"
#include "judging/frmjudgeassignments.h"
#include "judging/frmplaceassign.h"
#include "registration/frmassignnumbers.h"
#include "registration/frmteam.h"
#include "registration/frmteammgmt.h"
#include "registration/teamroster.h"
#include "shell/gridcell.h"

#include <QRegularExpression>
#include <QScrollBar>

#include <sys/stat.h>

class TstServerMeet : public QObject
{
    Q_OBJECT

private:
    ScriptedMessages m_messages;

    Startup::Outcome start(AppState &state, const QString &folder, const QString &address)
    {
        state.messages = &m_messages;
        return Startup::run(state, {12000, 9000}, folder, address);
    }

    // Ends every other session on the meet's database, as a server restart would.
    static void breakConnections(const QString &address)
    {
        DbConnection admin;
        admin.open(address, DbConnection::Mode::ReadWrite);
        Sql::select(
            admin.database(), "end sessions",
            "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = current_database() "
            "AND pid <> pg_backend_pid()");
    }

private Q_SLOTS:
    void init() { m_messages.clear(); }

    void startup_buildsAnEmptyDatabaseOpensAMeetRefusesOtherTables()
    {
        const QString address = TestEngine::newDatabase();
        QTemporaryDir station;
        {
            AppState state;
            QCOMPARE(start(state, station.path(), address), Startup::Outcome::Ready);
            QCOMPARE(MeetQuery::count(state.MeetDb(), "TblClass"), 17);
            QCOMPARE(state.KORV.dataSource(), address);
            FrmMain main(state);
            QCOMPARE(main.windowTitle(), "Main - " + MeetAddress::parse(address)->display());
        }
        // The label images are the station's own.
        QCOMPARE(QDir(station.filePath("LabelFiles")).entryList(QDir::Files).size(), 36);
        {
            QTemporaryDir second;
            AppState state;
            QCOMPARE(start(state, second.path(), address), Startup::Outcome::Ready);
            QCOMPARE(MeetQuery::count(state.MeetDb(), "TblClass"), 17);
        }

        const QString other = TestEngine::newDatabase();
        {
            DbConnection c;
            c.open(other, DbConnection::Mode::ReadWrite);
            Sql::exec(c.database(), "make", "CREATE TABLE notes (line text)");
        }
        AppState refused;
        QCOMPARE(start(refused, station.path(), other), Startup::Outcome::Failed);
        QVERIFY(!refused.MeetDb().isOpen());
        const QString text = m_messages.last()->text;
        QVERIFY2(text.contains(MeetAddress::describe(other)) && text.contains("the table notes"),
                 qPrintable(text));
        DbConnection c;
        c.open(other, DbConnection::Mode::ReadWrite);
        QCOMPARE(Engine::tables(c.database()), QStringList{"notes"});

        AppState away;
        QCOMPARE(start(away, station.path(), "postgresql://nobody@%2Fno%2Fsuch%2Ffolder:5432/meet"),
                 Startup::Outcome::Failed);
        QVERIFY(m_messages.last()->text.startsWith("The meet meet on /no/such/folder:5432 cannot be opened"));
    }

    // A database the meet's user does not own cannot take the meet: said so, with the way to make
    // one that can, and never as a server that cannot be reached.
    void startup_inADatabaseOfAnotherOwner_saysItMustBelongToTheMeetsUser()
    {
        const QString address = TestEngine::newDatabase();
        {
            DbConnection admin;
            admin.open(address, DbConnection::Mode::ReadWrite);
            Sql::exec(
                admin.database(), "visitor",
                "DO $$ BEGIN CREATE ROLE visitor LOGIN; EXCEPTION WHEN duplicate_object THEN NULL; END $$");
        }
        QTemporaryDir station;
        AppState state;
        const QString asVisitor = QString(address).replace("postgresql://postgres@", "postgresql://visitor@");
        QCOMPARE(start(state, station.path(), asVisitor), Startup::Outcome::Failed);
        const QString database = MeetAddress::parse(address)->database;
        const QString text = m_messages.last()->text;
        QVERIFY2(text.contains(QStringLiteral("the database %1 must belong to the meet's user, visitor "
                                              "(createdb --owner visitor %1 makes it so)")
                                   .arg(database)) &&
                     text.contains("(permission denied") && !text.contains("cannot be reached"),
                 qPrintable(text));
    }

    // A password the server refuses, none, or one in a password file others can read: each told
    // as such at start and by Copy Meet to Server, never as a server that cannot be reached.
    void signIn_refusedOrMissingPasswordIsToldAsSuch_data()
    {
        QTest::addColumn<QString>("password"); // PGPASSWORD; none when null
        QTest::addColumn<int>("fileMode");     // of the password file holding the right one; none when 0
        QTest::addColumn<QString>("told");     // nothing: the meet opens
        QTest::newRow("wrong password")
            << "wrong" << 0
            << "the server refused the password of trotwise: put it in ~/.pgpass "
               "or PGPASSWORD (password authentication failed for user \"trotwise\")";
        QTest::newRow("no password")
            << QString() << 0
            << "the server asks for the password of trotwise and none was given: put "
               "it in ~/.pgpass or PGPASSWORD";
        QTest::newRow("a password file others can read")
            << QString() << 0644
            << "is passed over because others can read it: make it readable by you alone";
        QTest::newRow("a password file of the user alone") << QString() << 0600 << "";
    }
    void signIn_refusedOrMissingPasswordIsToldAsSuch()
    {
        QFETCH(QString, password);
        QFETCH(int, fileMode);
        QFETCH(QString, told);
        const QString database =
            MeetAddress::parse(TestEngine::newDatabase(TestEngine::PasswordUser))->database;
        const QString address = TestEngine::tcpAddress(database);
        QTemporaryDir home;
        const QString passwordFile = home.filePath("pgpass");
        if (fileMode != 0) {
            QFile file(passwordFile);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(("*:*:*:trotwise:" + TestEngine::password()).toUtf8() + '\n');
            file.close();
            QVERIFY(::chmod(QFile::encodeName(passwordFile).constData(), mode_t(fileMode)) == 0);
        }
        qputenv("PGPASSFILE", QFile::encodeName(passwordFile));
        if (!password.isNull())
            qputenv("PGPASSWORD", password.toUtf8());
        const auto restore = qScopeGuard([] {
            qunsetenv("PGPASSFILE");
            qunsetenv("PGPASSWORD");
        });

        AppState state;
        QCOMPARE(start(state, home.path(), address),
                 told.isEmpty() ? Startup::Outcome::Ready : Startup::Outcome::Failed);
        if (told.isEmpty())
            return;
        QString text = m_messages.last()->text;
        QVERIFY2(text.startsWith("The meet " + database + " on localhost:") && text.contains(told) &&
                     !text.contains("cannot be reached"),
                 qPrintable(text));
        const MeetFile meet;
        try {
            MeetCopy::toServer(meet.db(), address);
            QFAIL("copied without signing in");
        } catch (const DbError &e) {
            text = e.userText();
            QVERIFY2(e.kind() == DbError::Kind::SignIn && text.contains(told), qPrintable(text));
        }
    }

    // A server meet whose connection is opened again, with a password the server no longer
    // takes, says so: here as Copy Meet to File reads it.
    void copyToFile_whenTheServerTurnsTheStationAwayOnReconnecting_saysWhy()
    {
        const QString database =
            MeetAddress::parse(TestEngine::newDatabase(TestEngine::PasswordUser))->database;
        const QString address = TestEngine::tcpAddress(database);
        qputenv("PGPASSWORD", TestEngine::password().toUtf8());
        const auto restore = qScopeGuard([] { qunsetenv("PGPASSWORD"); });
        const MeetFile file;
        MeetCopy::toServer(file.db(), address);
        DbConnection meet;
        meet.open(address, DbConnection::Mode::ReadWrite);
        breakConnections(TestEngine::newDatabase().section('/', 0, -2) + '/' + database);
        qputenv("PGPASSWORD", "wrong");
        QTemporaryDir night;
        try {
            MeetCopy::toFile(meet.database(), night.filePath("night.mdb"));
            QFAIL("copied without signing in");
        } catch (const DbError &e) {
            QVERIFY2(e.kind() == DbError::Kind::SignIn &&
                         e.userText().contains("the server refused the password of trotwise"),
                     qPrintable(e.userText()));
        }
        QVERIFY(!QFileInfo::exists(night.filePath("night.mdb")));
    }

    void copy_toAFileAndBackKeepsEveryRowAndWhereKeysGoOn()
    {
        const MeetFile meet;
        MeetBuilder b = meet.build();
        b.addEnteredTeam("Blue", "A", 5, 1);
        const auto gone = b.addTeam("Gone", "B");
        const auto judge = b.addJudge("Zoe", "O'Hara");
        b.assignJudge(judge, 3, "A");
        b.addPlacing(3, 1, 2, "A", judge);
        Sql::exec(meet.db(), "delete", "DELETE FROM TblTeam WHERE TeamCode = ?", {gone});
        const QString before = MeetFixture::dump(meet.db());
        Journal::writeLine(meet.db(), "a save", Journal::Kind::Roster, "Team Gone deleted");
        // The journal goes along, a line of each copy's own added to it.
        const auto journal = [](const QSqlDatabase &db) {
            return MeetQuery::column(db, "SELECT What FROM TblJournal ORDER BY JournalID")
                .join('\n')
                .replace(QRegularExpression(" from .*"), "");
        };

        QTemporaryDir dir;
        const QString file = dir.filePath("copy.mdb");
        QStringList steps;
        const MeetCopy::Counts counts = [&] {
            const MeetCopy::ShowingProgress showing([&](const QString &step) { steps << step; });
            return MeetCopy::toFile(meet.db(), file);
        }();
        QCOMPARE(counts.size(), 10);
        // Told table by table, as the copy goes.
        QCOMPARE(steps.size(), 10);
        QCOMPARE(steps.front(), "classes (1 of 10)");
        QCOMPARE(steps.back(), "journal lines (10 of 10)");
        for (const MeetCopy::Count &c : counts)
            QCOMPARE(c.rows, qint64(MeetQuery::count(meet.db(), c.table)));
        QVERIFY(
            MeetCopy::describe(counts).startsWith("classes 17, judge assignments 1, coaches 0, entries "));
        DbConnection copy;
        copy.open(file, DbConnection::Mode::ReadWrite);
        QCOMPARE(MeetFixture::dump(copy.database()), before);
        QCOMPARE(journal(copy.database()), "Team Gone deleted\nMeet copied in");

        const QString back = TestEngine::newDatabase();
        MeetCopy::toServer(copy.database(), back);
        DbConnection server;
        server.open(back, DbConnection::Mode::ReadWrite);
        QCOMPARE(MeetFixture::dump(server.database()), before);
        QCOMPARE(journal(server.database()), "Team Gone deleted\nMeet copied in\nMeet copied in");
        // The deleted team's key is not given again, in the copy as in the meet.
        QCOMPARE(MeetBuilder(server.database()).addTeam("New", "C"), gone + 1);
        QCOMPARE(MeetBuilder(copy.database()).addTeam("New", "C"), gone + 1);
    }

    void copy_toAServerIsAllOrNothingIntoAnEmptyDatabaseOnly()
    {
        const MeetFile meet;
        meet.build().addTeam("Blue", "A");
        QVERIFY_THROWS_EXCEPTION(DbError, MeetCopy::toServer(meet.db(), meet.path()));

        // A meet file whose placings cannot be read: nothing of it stays on the server.
        QTemporaryDir dir;
        DbConnection file;
        file.open(MeetFixture::createMeetFile(dir.path()), DbConnection::Mode::ReadWrite);
        MeetBuilder(file.database()).addTeam("Blue", "A");
        Sql::exec(file.database(), "break", "DROP TABLE TblPlacing");
        const QString target = TestEngine::newDatabase();
        QVERIFY_THROWS_EXCEPTION(DbError, MeetCopy::toServer(file.database(), target));
        DbConnection server;
        server.open(target, DbConnection::Mode::ReadWrite);
        QCOMPARE(Engine::tables(server.database()), QStringList());

        // The meet check on a server: the whole meet is sound, an empty database is no meet.
        QCOMPARE(MeetFileCheck::verdict(MeetFileCheck::problems(meet.db()), true),
                 MeetFileCheck::SoundOnServer);
        QVERIFY(
            MeetFileCheck::verdict(MeetFileCheck::problems(server.database()), true)
                .startsWith("The meet on the server is damaged:\n\n- it is not a complete meet: it has no "
                            "table Tbl"));
    }

    void copyWindows_copyTheOpenMeetAndSaySo()
    {
        MeetHarness m;
        m.build().addEnteredTeam("Blue", "A", 4, 1);
        const auto copy = [&](FrmCopyMeet::Target target, const QString &where,
                              std::initializer_list<bool> answers) {
            auto *window = new FrmCopyMeet(m.app, &m.main, target);
            window->show();
            MeetHarness::type(window, "TxtTarget", where);
            m.messages.answer(answers);
            MeetHarness::click(window, "CmdCopy");
            return window->isVisible() ? m.messages.last()->text : "closed: " + m.messages.last()->text;
        };
        const QString night = m.dir.filePath("night.mdb");
        QVERIFY(copy(FrmCopyMeet::Target::File, night, {})
                    .startsWith("closed: The meet was copied to \"" + night +
                                "\", and every table counted afterwards: classes 17, "));
        // A file there already is replaced only when the user says so.
        QCOMPARE(copy(FrmCopyMeet::Target::File, night, {false}),
                 "The file \"" + night +
                     "\" is there already. Copying the meet replaces it. Are you sure you "
                     "want to continue?");
        // A missing folder is named as the user gave it, never the hidden file the copy is built in.
        const QString lost = m.dir.filePath("no such folder/night.mdb");
        const QString told = copy(FrmCopyMeet::Target::File, lost, {});
        QVERIFY2(told.startsWith("Copying the meet to \"" + lost + "\" failed.\n\nthe folder \"" +
                                 m.dir.filePath("no such folder") + "\" does not exist") &&
                     !told.contains(".night.mdb"),
                 qPrintable(told));
        QCOMPARE(copy(FrmCopyMeet::Target::Server, "postgresql://trotwise:hunter2@showserver/trotwise", {}),
                 "The address \"postgresql://trotwise:*****@showserver/trotwise\" cannot be used: it holds a "
                 "password; keep the password in the user's password file (~/.pgpass) or in PGPASSWORD "
                 "instead.");
        QVERIFY(copy(FrmCopyMeet::Target::Server, m.app.meetConnection.location(), {})
                    .contains("the database is not empty (it holds the table "));
        const QString empty = TestEngine::newDatabase();
        QVERIFY(copy(FrmCopyMeet::Target::Server, empty, {})
                    .startsWith("closed: The meet was copied to " + MeetAddress::describe(empty)));
    }

    void editForm_savedMeanwhileByAnotherStation_isRefusedAndStaysOpen()
    {
        MeetHarness m;
        const auto team = m.build().addTeam("Blue", "A");
        auto *form = new FrmTeam(m.app, &m.main, {&m.main}, nullptr);
        QVERIFY(form->Initialize_Edit(team));
        form->show();
        DbConnection other;
        other.open(m.app.meetConnection.location(), DbConnection::Mode::ReadWrite);
        Sql::exec(other.database(), "rename", "UPDATE TblTeam SET TeamName = 'Navy' WHERE TeamCode = ?",
                  {team});
        MeetHarness::type(form, "TxtTeam", "Sky");
        m.confirm(form, "CmdSubmit");
        QVERIFY2(m.messages.last()->text.contains("another station changed this team since you opened it"),
                 qPrintable(m.messages.last()->text));
        QVERIFY(form->isVisible());
        QCOMPARE(TeamRoster(m.db()).find(team)->name, "Navy");
    }

    void lists_readAgainWhenTheirWindowIsActivatedKeepingTheChoice()
    {
        MeetHarness m;
        const auto blue = m.build().addTeam("Blue", "A");
        auto *teams = m.open<FrmTeamMgmt>();
        auto *list = teams->findChild<QListWidget *>("LbTeam");
        list->setCurrentRow(0);
        auto *entries = m.open<FrmEntries>("A");
        MeetHarness::choose(entries, "CbTeamName", 0);
        DbConnection other;
        other.open(m.app.meetConnection.location(), DbConnection::Mode::ReadWrite);
        MeetBuilder(other.database()).addTeam("Amber", "A");

        MeetHarness::comeBack(&m.main);
        QCOMPARE(MeetHarness::lines(list), (QStringList{"Amber (A)", "Blue (A)"}));
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(teams->selectedKey(), blue);
        const auto *box = entries->findChild<QComboBox *>("CbTeamName");
        QCOMPARE(box->count(), 2);
        QCOMPARE(box->currentText(), "Blue");
    }

    // The grids, the placing form and the numbers tree read afresh when the user comes back to
    // them: another station's changes show, unless the user changed something there first.
    void editingWindows_readAgainWhenComingBackUnlessEdited_data()
    {
        QTest::addColumn<bool>("edited");
        QTest::newRow("untouched: the other station's changes show") << false;
        QTest::newRow("edited: the user's changes stay") << true;
    }
    void editingWindows_readAgainWhenComingBackUnlessEdited()
    {
        QFETCH(bool, edited);
        MeetHarness m;
        MeetBuilder b = m.build();
        const auto team = b.addTeam("Blue", "A");
        const auto ann = b.addRider(team, "Ann", "Lee", "10");
        const auto cid = b.addRider(team, "Cid", "Fox", "11");
        b.addEntry(1, ann);
        b.addEntry(1, cid);
        const auto hart = b.addJudge("Zoe", "Hart");
        b.assignJudge(hart, 1, "A");
        b.assignJudge(b.addJudge("Yan", "Ives"), 1, "A");

        auto *entries = new frmClassAssignments(m.app, &m.main, {&m.main}, nullptr);
        QVERIFY(entries->InitializeForm(team));
        entries->show();
        auto *judges = new FrmJudgeAssignments(m.app, &m.main, {&m.main}, nullptr);
        QVERIFY(judges->InitializeForm("A"));
        judges->show();
        auto *placings = new FrmPlaceAssign(m.app, &m.main, {&m.main}, nullptr);
        QVERIFY(placings->Initialize_Placings("A", 1));
        auto *numbers = FrmAssignNumbers::open(m.app, &m.main);
        auto *tree = numbers->findChild<QTreeWidget *>("TVNumberAssign");
        tree->setCurrentItem(tree->findItems("(11) Cid Fox", Qt::MatchExactly | Qt::MatchRecursive).value(0));
        if (edited) {
            entries->cell(1, 2)->setChecked(true);
            judges->cell(2, 2)->setChecked(true);
            MeetHarness::choose(placings, "CbPlacing1_0", 1);
            MeetHarness::click(numbers, "CmdIndividual");
            numbers->TVNumberAssign_NodeClick(tree->currentItem());
        }

        DbConnection other;
        other.open(m.app.meetConnection.location(), DbConnection::Mode::ReadWrite);
        MeetBuilder station(other.database());
        station.addEntry(3, cid);
        station.assignJudge(hart, 4, "A");
        station.addPlacing(1, 1, cid, "A", hart);
        Sql::exec(other.database(), "renumber",
                  "UPDATE TblPerson SET RiderNumber = '12' WHERE RiderIndex = ?", {cid});
        for (QWidget *window : QList<QWidget *>{entries, judges, placings, numbers})
            MeetHarness::comeBack(window);

        QCOMPARE(m.messages.texts(), QStringList());
        QCOMPARE(entries->cell(2, 3)->isChecked(), !edited);
        QCOMPARE(entries->cell(1, 2)->isChecked(), edited);
        QCOMPARE(judges->cell(1, 4)->isChecked(), !edited);
        QCOMPARE(judges->cell(2, 2)->isChecked(), edited);
        QCOMPARE(placings->findChild<QComboBox *>("CbPlacing1_0")->currentText(),
                 edited ? "10 - Ann Lee" : "12 - Cid Fox");
        QCOMPARE(tree->currentItem()->text(0), edited ? "(11) Cid Fox" : "(12) Cid Fox");
    }

    // Read again, a grid looks as it did when nothing changed; a new row is named; a failed read
    // is told once and leaves the grid.
    void judgeGrid_readAgainKeepsItsPlaceNamesTheNewRowAndStaysWhenTheReadFails()
    {
        MeetHarness m;
        for (int j = 1; j <= 40; ++j)
            m.build().addJudge("Judge", QString::number(j));
        auto *grid = new FrmJudgeAssignments(m.app, &m.main, {&m.main}, nullptr);
        QVERIFY(grid->InitializeForm("A"));
        grid->show();
        const auto bar = [grid] { return grid->findChild<QScrollBar *>("Chbvscroll"); };
        bar()->setValue(5);
        grid->cell(9, 3)->setFocus();
        QApplication::setActiveWindow(grid);
        const QImage picture = grid->grab().toImage();
        MeetHarness::comeBack(grid);
        QVERIFY(grid->grab().toImage() == picture);

        DbConnection other;
        other.open(m.app.meetConnection.location(), DbConnection::Mode::ReadWrite);
        MeetBuilder(other.database()).addJudge("Ann", "New");

        MeetHarness::comeBack(grid);
        QCOMPARE(grid->rowCount(), 41);
        QCOMPARE(grid->cell(41, 2)->accessibleName(), "Ann New, class 2");
        QCOMPARE(bar()->value(), 5);
        QCOMPARE(grid->focusWidget(), grid->cell(9, 3));

        Sql::exec(other.database(), "hide", "ALTER TABLE TblClassJudges RENAME TO Away");
        const GridCell *before = grid->cell(1, 1);
        MeetHarness::comeBack(grid);
        QCOMPARE(m.messages.texts().size(), 1);
        QVERIFY2(m.messages.last()->text.startsWith("Reading the judge assignments"),
                 qPrintable(m.messages.last()->text));
        QCOMPARE(grid->cell(1, 1), before);
        Sql::exec(other.database(), "back", "ALTER TABLE Away RENAME TO TblClassJudges");
    }

    // While the server is away, coming back to the windows again and again says so once; once
    // it is back, the next return reads the meet as it is, without a word.
    void serverAway_isToldOnceAcrossReturnsAndTheWindowsReadAgainOnceItIsBack()
    {
        MeetHarness m;
        m.build().addTeam("Blue", "A");
        auto *teams = m.open<FrmTeamMgmt>();
        const QString database = MeetAddress::parse(m.app.meetConnection.location())->database;
        // The server refuses the meet's database to every new connection, and ends the one open.
        const auto admit = [&](bool allowed) {
            DbConnection admin;
            admin.open(qEnvironmentVariable("TROTWISE_TEST_SERVER"), DbConnection::Mode::ReadWrite);
            Sql::exec(admin.database(), "admit",
                      QStringLiteral("ALTER DATABASE \"%1\" ALLOW_CONNECTIONS %2")
                          .arg(database, allowed ? "true" : "false"));
            Sql::select(admin.database(), "end sessions",
                        "SELECT pg_terminate_backend(pid) FROM pg_stat_activity WHERE datname = ?",
                        {database});
        };
        admit(false);
        const qsizetype before = m.messages.log.size();
        for (int i = 0; i < 3; ++i)
            MeetHarness::comeBack(&m.main);
        QCOMPARE(m.messages.log.size(), before + 1);
        QVERIFY2(m.messages.last()->text.contains("the meet server cannot be reached"),
                 qPrintable(m.messages.last()->text));
        admit(true);
        DbConnection other;
        other.open(m.app.meetConnection.location(), DbConnection::Mode::ReadWrite);
        MeetBuilder(other.database()).addTeam("Amber", "A");
        MeetHarness::comeBack(&m.main);
        QCOMPARE(m.messages.log.size(), before + 1);
        QCOMPARE(MeetHarness::lines(teams->findChild<QListWidget *>("LbTeam")),
                 (QStringList{"Amber (A)", "Blue (A)"}));
    }

    void brokenConnection_isToldMidSaveAndTheNextActionConnectsAgain()
    {
        const MeetFile meet;
        MeetBuilder b = meet.build();
        b.addTeam("Blue", "A");
        breakConnections(meet.path());
        QCOMPARE(TeamRoster(meet.db()).listByName().size(), 1); // a read connects again unseen
        try {
            WriteTransaction tx(meet.db(), "Saving the teams");
            b.addTeam("Red", "A");
            breakConnections(meet.path());
            b.addTeam("Gold", "A");
            QFAIL("the broken connection went unseen");
        } catch (const DbError &e) {
            QCOMPARE(e.kind(), DbError::Kind::Lost);
            QVERIFY(e.userText().startsWith("Adding a team: the meet server cannot be reached"));
        }
        b.addTeam("Gold", "A");
        QCOMPARE(MeetQuery::column(meet.db(), "SELECT TeamName FROM TblTeam ORDER BY TeamCode"),
                 (QStringList{"Blue", "Gold"}));
    }
};

QTEST_MAIN(TstServerMeet)
#include "tst_servermeet.moc"
