#include "tools/tools.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstring>
#include <memory>
#include <vector>

#include <openssl/evp.h>

#include "tools/text.h"

namespace kovo::nuvra::tools {
namespace {

struct FdCloser {
    int fd;
    ~FdCloser() {
        if (fd >= 0) ::close(fd);
    }
};

struct MdCtxFree {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

// Reads until `len` bytes are in or the file ends; a single read may return
// less than asked without the file having ended.
ssize_t readFull(int fd, unsigned char* buf, std::size_t len) {
    std::size_t got = 0;
    while (got < len) {
        ssize_t n = ::read(fd, buf + got, len - got);
        if (n < 0) {
            if (errno == EINTR) continue;
            return -1;
        }
        if (n == 0) break;
        got += static_cast<std::size_t>(n);
    }
    return static_cast<ssize_t>(got);
}

}  // namespace

MaybeError Md5Sum(const std::string& path, std::string& hex) {
    hex.clear();
    FdCloser file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) return Error{"open " + path + ": " + std::strerror(errno)};

    std::unique_ptr<EVP_MD_CTX, MdCtxFree> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_md5(), nullptr) != 1) {
        return Error{"md5: digest unavailable"};
    }
    // Block by block until the file ends, so the digest covers exactly the
    // bytes that are there, whatever the size said when the pass began.
    std::vector<unsigned char> block(kMd5BlockSize);
    for (;;) {
        ssize_t n = readFull(file.fd, block.data(), block.size());
        if (n < 0) return Error{"read " + path + ": " + std::strerror(errno)};
        if (n > 0) EVP_DigestUpdate(ctx.get(), block.data(), static_cast<std::size_t>(n));
        if (static_cast<std::size_t>(n) < block.size()) break;
    }
    unsigned char digest[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    EVP_DigestFinal_ex(ctx.get(), digest, &len);
    hex = toHex(digest, len);
    return std::nullopt;
}

std::int64_t FileSize(const std::string& path) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return 0;
    return static_cast<std::int64_t>(st.st_size);
}

std::pair<std::string, std::string> GetFileName(const std::string& path) {
    const auto cut = path.find_last_of("\\/");
    if (cut == std::string::npos) {
        // "C:name" keeps its drive with the directory part.
        if (path.size() >= 2 && path[1] == ':' && std::isalpha(static_cast<unsigned char>(path[0]))) {
            return {path.substr(0, 2), path.substr(2)};
        }
        return {std::string(), path};
    }
    return {path.substr(0, cut + 1), path.substr(cut + 1)};
}

}  // namespace kovo::nuvra::tools
