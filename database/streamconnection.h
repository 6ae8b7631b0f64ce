#pragma once

// What a fetch of the stream query asks of the database connection: whether
// it is there (and ever was), a reconnect, the open of the query (which
// tells the user when it fails) and the server's SQL dialect. The database
// module answers through TDatamoduleConnection; tests plug in a fake over a
// plain dataset.

#include <QString>

namespace tavo {

class Dataset;
class TDatamoduleTavo;

class StreamConnection
{
public:
    virtual ~StreamConnection() = default;

    virtual bool Connected() const = 0;
    virtual bool EverConnected() const = 0;
    virtual bool Reconnect() = 0;
    virtual bool Open(Dataset& query) = 0;
    // "MYSQL", "MARIADB", "MSSQL", ...
    virtual QString SqlDialect() const = 0;
};

// The database module's connection.
class TDatamoduleConnection : public StreamConnection
{
public:
    explicit TDatamoduleConnection(TDatamoduleTavo& datamodule) : m_datamodule(datamodule) {}

    bool Connected() const override;
    bool EverConnected() const override;
    bool Reconnect() override;
    bool Open(Dataset& query) override;
    QString SqlDialect() const override;

private:
    TDatamoduleTavo& m_datamodule;
};

} // namespace tavo
