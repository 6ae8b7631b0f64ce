/*
 * Answers a fetch's questions about the connection by asking the database module, except for the
 * ever-connected flag and the dialect, which are read from the shared database globals.
 */
#include "database/streamconnection.h"

#include "database/datamoduletavo.h"

namespace tavo {

bool TDatamoduleConnection::Connected() const
{
    return m_datamodule.Connected();
}

bool TDatamoduleConnection::EverConnected() const
{
    return DatabaseGlobals().DatabaseEverConnected;
}

bool TDatamoduleConnection::Reconnect()
{
    return m_datamodule.Reconnect();
}

bool TDatamoduleConnection::Open(Dataset& query)
{
    return m_datamodule.OpenDataset(query);
}

QString TDatamoduleConnection::SqlDialect() const
{
    return DatabaseGlobals().SqlDialect;
}

} // namespace tavo
