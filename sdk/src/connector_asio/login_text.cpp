/*
 * Builds the login request text, in which the password appears only as a digest of bit counts.
 */
#include "connector_asio/login_text.h"

#include <bitset>

#include "common/settings.h"

namespace kovo {
namespace zorv_sdk {

std::string loginDigest(const std::string &password)
{
    const std::string salted =
        setting(kLoginHeadVariable, kDefaultLoginHead) + password + setting(kLoginTailVariable, kDefaultLoginTail);
    std::string digest;
    digest.reserve(salted.size());
    for (const char c : salted) {
        // A byte has 0 to 8 one bits, so one digit is enough: 'a' is 0x61, binary 01100001, and
        // gives '3'.
        digest.push_back(static_cast<char>('0' + std::bitset<8>(static_cast<unsigned char>(c)).count()));
    }
    return digest;
}

std::string loginText(const std::string &user, const std::string &password)
{
    return "__login__\n" + user + "\n" + loginDigest(password) + "\n" + kInterfaceVersion + "\n";
}

}  // namespace zorv_sdk
}  // namespace kovo
