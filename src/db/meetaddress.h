#pragma once

#include <QString>

#include <optional>

// Where a meet is kept: the path of a meet file, or a database on a PostgreSQL server named by
// an address postgresql://user@host:port/database. A host that is a folder (written with %2F for
// each "/") is the server's Unix socket folder on this computer. The address never holds a
// password: the server's usual ways supply one (the user's ~/.pgpass, or PGPASSWORD).
struct ServerAddress
{
    QString user; // empty: the login name, as the PostgreSQL tools take it
    QString host;
    int port = 5432;
    QString database;

    // "trotwise on showserver:5432"
    QString display() const;
    // The address written out again, as it parses.
    QString url() const;
};

namespace MeetAddress {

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
