// Runs the fake drive for trying nuvra-client by hand: prints the settings to
// export and the account to use, then serves until standard input closes.
#include <iostream>
#include <string>

#include "fake_drive.h"

int main() {
    kovo::testing::FakeDrive drive;
    const auto& account = drive.account();
    std::cout << "export NUVRA_OPENAPI_ENDPOINT=" << drive.openApiEndpoint() << "\n"
              << "export NUVRA_CA_FILE=" << drive.caFile() << "\n"
              << "export NUVRA_SPACE_ID=" << account.spaceId << "\n"
              << "# nuvra-client upload -f FILE -k " << account.appKey << " -s " << account.appSecret << " -u "
              << account.unionId << " -p 0\n"
              << "# serving until standard input closes" << std::endl;
    std::string line;
    while (std::getline(std::cin, line)) {
    }
    return 0;
}
