#pragma once

#include <initializer_list>
#include <memory>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace kovo {
namespace jsonrpc_client {

class ClientAnchor;

/// What an interface object holds of its client: the client's anchor,
/// shared with the client record (rpc/client_anchor.h). May be null for an
/// object that never calls (a mock object).
using ClientRef = std::shared_ptr<ClientAnchor>;

/// Writes an argument of type T as the value of a named parameter. Defined
/// (in param_writers.cpp) for every argument type of the interface classes.
template <class T>
void writeParam(nlohmann::json &out, const void *value);

/// One named parameter of a remote call: its key and a reference to the
/// argument. The argument is converted only when the call is sent, so a mock
/// call reads nothing.
class Param
{
public:
    template <class T>
    Param(const char *key, const T &value) : key_(key), value_(&value), write_(&writeParam<T>)
    {
    }

    const char *key() const { return key_; }
    void write(nlohmann::json &out) const { write_(out, value_); }

private:
    const char *key_;
    const void *value_;
    void (*write_)(nlohmann::json &, const void *);
};

using Params = std::initializer_list<Param>;

/// Where the proxies take their request ids (makeRequestId); tests swap it to
/// watch the draws.
extern std::string (*requestIdMaker)();

/// What every record shares: the client's anchor, the mock flag and the
/// prefix of its remote method names.
class Record
{
public:
    /// The full remote method name of an operation; the name is not checked.
    std::string methodName(const char *op) const;

protected:
    Record(std::string prefix, ClientRef client, bool mock);

    /// The one proxy pattern: the mock value of R when the mock flag is set;
    /// otherwise the named parameters, the method name, a new request id and
    /// the typed call, in that order. Defined for the interface's result types.
    /// Once the client is gone the call fails as on a closed link (-1), or
    /// answers the mock value in exception-free mode.
    template <class R>
    R call(const char *op, Params params = {}) const;

private:
    ClientRef client_;
    bool mock_;
    std::string prefix_;
};

/// Record of an object bound to one robot or extra axis: its remote methods
/// are "<name>.<class>.<operation>".
class NamedRecord : public Record
{
protected:
    NamedRecord(const char *className, const std::string &name, ClientRef client, bool mock);
};

/// Record of an object of the whole controller: its remote methods are
/// "<class>.<operation>".
class ControllerRecord : public Record
{
protected:
    ControllerRecord(const char *className, ClientRef client, bool mock);
};

}  // namespace jsonrpc_client
}  // namespace kovo
