#pragma once

#include <QList>
#include <QString>

#include <optional>
#include <utility>

// Where a meet is kept: the path of a meet file, or a database on a PostgreSQL server named by
// an address postgresql://user@host:port/database, as PostgreSQL's client library reads one:
// - several servers, tried in turn for the one that accepts writes (a standby promoted when the
//   server died): postgresql://trotwise@showserver,standby:5433/trotwise;
// - a host that is a folder (written with %2F for each "/") is a server's Unix socket folder on
//   this computer;
// - the connection's TLS wishes as PostgreSQL names them, and only those: ?sslmode=verify-full
//   &sslrootcert=/path/root.crt (and sslcert, sslkey for a certificate of the station's own).
// The address never holds a password: the server's usual ways supply one (the user's ~/.pgpass,
// or PGPASSWORD).
struct ServerHost
{
    QString name;
    int port = 5432;
};

struct ServerAddress
{
    QString user; // empty: the login name, as the PostgreSQL tools take it
    QList<ServerHost> hosts;
    QString database;
    // The TLS wishes in the order given, each a name the client library knows.
    QList<std::pair<QString, QString>> options;

    // "trotwise on showserver:5432" ("trotwise on showserver:5432, standby:5432")
    QString display() const;
    // The address written out again, as it parses.
    QString url() const;
    // The hosts ("showserver,standby") and their ports ("5432,5433") as the client library takes them.
    QString hostList() const;
    QString portList() const;
};

namespace MeetAddress {

// The query parameters an address may carry.
inline constexpr const char *Options[] = {"sslmode", "sslrootcert", "sslcert", "sslkey"};

// Whether the location names a server rather than a file.
bool isServer(const QString &location);

// The parts of a server address, or why it is not one (the reason is set then).
std::optional<ServerAddress> parse(const QString &location, QString *reason = nullptr);

// What the user reads for a location: the server's display, or the file's native path.
QString describe(const QString &location);

// The text (an address, a line of the settings file, a message naming either) with every password
// it holds masked ("postgresql://trotwise:*****@showserver/trotwise", "password=*****"): what the
// user may be shown of an address typed with one.
QString masked(const QString &text);

} // namespace MeetAddress
