/*
 * Builds a throw-away self-signed certificate in memory, loads it with its key into a TLS server
 * context, and writes its PEM text to a temporary file for clients to trust. Everything happens in
 * the constructor, in that order. The private key is never written to disk; it lives on in the
 * context. The destructor removes the file and frees the context.
 */
#include "tls_identity.h"

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <stdexcept>

#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rand.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <openssl/x509v3.h>

namespace kovo::testing {
namespace {

template <typename T, void (*Free)(T*)>
struct Deleter {
    void operator()(T* p) const { Free(p); }
};
using KeyPtr = std::unique_ptr<EVP_PKEY, Deleter<EVP_PKEY, EVP_PKEY_free>>;
using CertPtr = std::unique_ptr<X509, Deleter<X509, X509_free>>;
using BioPtr = std::unique_ptr<BIO, Deleter<BIO, BIO_free_all>>;

// Reports the oldest entry of OpenSSL's error queue, so it suits failed OpenSSL calls; the file
// errors below throw directly instead.
[[noreturn]] void fail(const char* what) {
    char buf[256];
    ERR_error_string_n(ERR_get_error(), buf, sizeof buf);
    throw std::runtime_error(std::string("fake drive TLS: ") + what + ": " + buf);
}

void addExtension(X509* cert, int nid, const char* value) {
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    // The certificate is both issuer and subject here, as it signs itself. The "hash" key
    // identifier is computed from its public key, which must therefore be set before.
    X509V3_set_ctx(&ctx, cert, cert, nullptr, nullptr, 0);
    X509_EXTENSION* ext = X509V3_EXT_conf_nid(nullptr, &ctx, nid, value);
    if (!ext) fail("extension");
    X509_add_ext(cert, ext, -1);
    X509_EXTENSION_free(ext);
}

}  // namespace

TlsIdentity::TlsIdentity() {
    KeyPtr key(EVP_PKEY_Q_keygen(nullptr, nullptr, "EC", "P-256"));
    if (!key) fail("key generation");

    CertPtr cert(X509_new());
    // The field counts from zero: 2 means X.509 v3, the version that allows extensions.
    X509_set_version(cert.get(), 2);
    unsigned char serial[8];
    RAND_bytes(serial, sizeof serial);
    // Clears the sign bit (0xff becomes 0x7f), so the serial needs no extra leading zero byte when
    // encoded.
    serial[0] &= 0x7f;
    BIGNUM* bn = BN_bin2bn(serial, sizeof serial, nullptr);
    BN_to_ASN1_INTEGER(bn, X509_get_serialNumber(cert.get()));
    BN_free(bn);
    // Starts an hour in the past to tolerate small clock differences.
    X509_gmtime_adj(X509_getm_notBefore(cert.get()), -3600);
    X509_gmtime_adj(X509_getm_notAfter(cert.get()), 2 * 24 * 3600);
    X509_set_pubkey(cert.get(), key.get());
    X509_NAME* name = X509_get_subject_name(cert.get());
    X509_NAME_add_entry_by_txt(name, "CN", MBSTRING_ASC,
                               reinterpret_cast<const unsigned char*>("zorv fake drive"), -1, -1, 0);
    X509_set_issuer_name(cert.get(), name);
    addExtension(cert.get(), NID_basic_constraints, "critical,CA:TRUE");
    addExtension(cert.get(), NID_key_usage, "critical,digitalSignature,keyCertSign");
    addExtension(cert.get(), NID_ext_key_usage, "serverAuth");
    addExtension(cert.get(), NID_subject_key_identifier, "hash");
    // Names under localhost reach loopback too: the storage's virtual host of
    // the fake drive's default bucket is one of them.
    addExtension(cert.get(), NID_subject_alt_name, "IP:127.0.0.1,DNS:localhost,DNS:zorv-fake-bucket.localhost");
    // The signature covers all fields and extensions, so nothing in the certificate may change
    // after this.
    if (X509_sign(cert.get(), key.get(), EVP_sha256()) <= 0) fail("signing");

    BioPtr bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), cert.get());
    char* data = nullptr;
    const long len = BIO_get_mem_data(bio.get(), &data);
    // Copies the text, since data points into memory that bio owns.
    pem_.assign(data, static_cast<std::size_t>(len));

    ctx_ = SSL_CTX_new(TLS_server_method());
    if (!ctx_) fail("context");
    SSL_CTX_set_min_proto_version(ctx_, TLS1_2_VERSION);
    if (SSL_CTX_use_certificate(ctx_, cert.get()) != 1 || SSL_CTX_use_PrivateKey(ctx_, key.get()) != 1) {
        // A throwing constructor runs no destructor, so each failure from here on frees the
        // context itself.
        SSL_CTX_free(ctx_);
        fail("certificate");
    }

    const char* dir = std::getenv("TMPDIR");
    std::string path = std::string(dir && *dir ? dir : "/tmp") + "/zorv_fake_drive_ca_XXXXXX";
    // Replaces the XXXXXX in place, so path then holds the real name.
    const int fd = ::mkstemp(path.data());
    if (fd < 0) {
        SSL_CTX_free(ctx_);
        throw std::runtime_error("fake drive TLS: cannot create the CA file");
    }
    const bool written = ::write(fd, pem_.data(), pem_.size()) == static_cast<ssize_t>(pem_.size());
    ::close(fd);
    if (!written) {
        ::unlink(path.c_str());
        SSL_CTX_free(ctx_);
        throw std::runtime_error("fake drive TLS: cannot write the CA file");
    }
    ca_file_ = path;
}

TlsIdentity::~TlsIdentity() {
    if (!ca_file_.empty()) ::unlink(ca_file_.c_str());
    SSL_CTX_free(ctx_);
}

}  // namespace kovo::testing
