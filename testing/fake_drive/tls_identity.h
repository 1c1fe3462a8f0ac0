#pragma once

#include <string>

typedef struct ssl_ctx_st SSL_CTX;

namespace kovo::testing {

// A throw-away TLS identity for a loopback server: a fresh P-256 key and a
// self-signed certificate for 127.0.0.1, localhost and the fake drive's
// default storage host zorv-fake-bucket.localhost, valid for two days.
// The certificate is also written to a PEM file that clients trust as their
// only CA; the file is removed with the object.
class TlsIdentity {
public:
    TlsIdentity();  // throws std::runtime_error
    ~TlsIdentity();
    TlsIdentity(const TlsIdentity&) = delete;
    TlsIdentity& operator=(const TlsIdentity&) = delete;

    SSL_CTX* serverContext() const { return ctx_; }
    const std::string& caFile() const { return ca_file_; }
    const std::string& certificatePem() const { return pem_; }

private:
    SSL_CTX* ctx_ = nullptr;
    std::string pem_;
    std::string ca_file_;
};

}  // namespace kovo::testing
