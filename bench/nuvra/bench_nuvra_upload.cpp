// Uploads a large file to the fake drive's object storage with nuvra-client
// and, as the baseline in the same run, makes the same signed PUT with the
// curl command-line tool. Prints the put throughput of both (as the storage
// saw the body arrive), their ratio, and the client's peak memory for two file
// sizes: a streamed body keeps it flat as the file grows.
//
//   bench_nuvra_upload [small MiB (64)] [large MiB (512)] [rounds (3)]
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <random>
#include <string>
#include <vector>

#include "child_process.h"
#include "fake_drive.h"

namespace {

namespace fs = std::filesystem;
using kovo::testing::ChildOptions;
using kovo::testing::ChildResult;
using kovo::testing::FakeDrive;
using kovo::testing::runChild;

// The curl run sends this value as its header and also hands it to signPut, so the signed type and
// the sent type cannot drift apart.
constexpr const char* kContentType = "application/octet-stream";

// Best times and worst memory over the rounds of one program at one file size. The times start
// huge and the memory at zero, so the first run kept replaces them all.
struct Sample {
    double putSeconds = 1e30;   // best storage-side body time
    double wallSeconds = 1e30;  // best whole-process time
    long maxRssKiB = 0;         // largest peak resident memory
};

// The generator has a fixed seed, so a given size yields the same bytes in every run of the
// benchmark.
void writeFile(const fs::path& path, std::size_t mib) {
    std::vector<char> block(1 << 20);
    std::mt19937_64 random(42);
    for (auto& c : block) c = static_cast<char>(random());
    std::ofstream out(path, std::ios::binary);
    for (std::size_t i = 0; i < mib; ++i) {
        // Flips one bit of byte i before block i is written, so neighbouring blocks differ without
        // new random data for each.
        block[i % block.size()] ^= 1;
        out.write(block.data(), static_cast<std::streamsize>(block.size()));
    }
}

// Current time in GMT in the form of an HTTP Date header.
std::string httpDate() {
    const std::time_t now = std::time(nullptr);
    std::tm tm {};
    gmtime_r(&now, &tm);
    char buf[64];
    std::strftime(buf, sizeof buf, "%a, %d %b %Y %H:%M:%S GMT", &tm);
    return buf;
}

// Body time of the latest PUT the storage recorded, or -1 if there is none or it was not answered
// with 200. Call it right after a run, before the next upload adds its own exchange.
double lastPutSeconds(const FakeDrive& drive) {
    const auto puts = drive.exchangesTo("/", "PUT");
    if (puts.empty() || puts.back().response.status != 200) return -1;
    return puts.back().request.bodySeconds;
}

// Each figure is kept on its own, so the best put time and the best wall time may come from
// different rounds. Check the run with failed() first: a put time of -1 would win the minimum.
void keep(Sample& sample, const ChildResult& run, double putSeconds) {
    sample.putSeconds = std::min(sample.putSeconds, putSeconds);
    sample.wallSeconds = std::min(sample.wallSeconds, run.seconds);
    sample.maxRssKiB = std::max(sample.maxRssKiB, run.maxRssKiB);
}

// A run counts only if the process exited with 0 and the storage also accepted its PUT.
bool failed(const char* who, const ChildResult& run, double putSeconds) {
    if (run.exitStatus == 0 && putSeconds >= 0) return false;
    std::cerr << who << " failed (status " << run.exitStatus << "): " << run.out << run.err << "\n";
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const std::size_t smallMiB = argc > 1 ? std::strtoul(argv[1], nullptr, 10) : 64;
    const std::size_t largeMiB = argc > 2 ? std::strtoul(argv[2], nullptr, 10) : 512;
    const int rounds = argc > 3 ? std::atoi(argv[3]) : 3;

    // mkdtemp overwrites the X's in place, so the pattern has to be a writable string.
    std::string pattern = (fs::temp_directory_path() / "bench_nuvra_XXXXXX").string();
    const fs::path dir = ::mkdtemp(pattern.data());
    FakeDrive drive;
    const auto& account = drive.account();
    ChildOptions clientEnv;
    // Proxy settings of the caller would route the loopback traffic elsewhere; the curl run gets
    // the same list.
    clientEnv.unsetEnv = {"NUVRA_*", "https_proxy", "HTTPS_PROXY", "all_proxy", "ALL_PROXY"};
    clientEnv.setEnv = {"NUVRA_OPENAPI_ENDPOINT=" + drive.openApiEndpoint(), "NUVRA_CA_FILE=" + drive.caFile(),
                        "NUVRA_SPACE_ID=" + account.spaceId, "NUVRA_APP_SECRET=" + account.appSecret};
    clientEnv.timeout = std::chrono::minutes(10);

    std::printf("%8s %14s %14s %8s %12s %12s %14s\n", "MiB", "nuvra MiB/s", "curl MiB/s", "ratio",
                "nuvra wall s", "curl wall s", "nuvra peak KiB");
    std::vector<Sample> clientSamples;
    int status = 0;
    // The growth check below relies on this order: sample 0 is the small file, sample 1 the large
    // one.
    for (const std::size_t mib : {smallMiB, largeMiB}) {
        const fs::path file = dir / ("report_" + std::to_string(mib) + ".bin");
        writeFile(file, mib);
        // md5sum prints 32 hex digits and then the file name; only the digits are kept. It runs
        // once, outside both timings.
        const auto md5 = runChild("/usr/bin/md5sum", {file.string()}, {{}, {}, std::chrono::minutes(5)}).out.substr(0, 32);

        Sample client, baseline;
        // Alternate which goes first, so neither always meets a warmer cache.
        for (int round = 0; round < 2 * rounds; ++round) {
            // Rounds 0 to 3 give client, curl, curl, client. Each pair holds one run of both, so
            // each program gets `rounds` runs.
            if ((round % 2 == 0) == (round / 2 % 2 == 0)) {
                const auto run = runChild(NUVRA_CLIENT_PATH,
                                          {"upload", "-f", file.string(), "-k", account.appKey, "-u", account.unionId,
                                           "-p", "0"},
                                          clientEnv);
                const double put = lastPutSeconds(drive);
                if (failed("nuvra-client", run, put)) return 1;
                keep(client, run, put);
            } else {
                const auto grant = drive.grantUpload(md5);
                // Taken once, because the signature covers the same string that the Date header
                // carries.
                const std::string date = httpDate();
                // With --fail an HTTP error becomes a non-zero exit status, which failed()
                // reports.
                const auto curl = runChild(
                    "/usr/bin/curl",
                    {"-sS", "--fail", "--cacert", drive.caFile(), "-o", "/dev/null", "-T", file.string(),
                     "-H", "Date: " + date, "-H", std::string("Content-Type: ") + kContentType,
                     "-H", "Authorization: " + FakeDrive::signPut(grant, "", kContentType, date),
                     "-H", "x-oss-security-token: " + grant.securityToken,
                     "https://127.0.0.1:" + std::to_string(drive.port()) + "/" + grant.bucket + "/" + grant.objectKey},
                    {{}, clientEnv.unsetEnv, std::chrono::minutes(10)});
                const double put = lastPutSeconds(drive);
                if (failed("curl", curl, put)) return 1;
                keep(baseline, curl, put);
            }
        }
        // Uses the storage-side body time, so process start and the client's other requests do not
        // lower the rate.
        const double clientRate = static_cast<double>(mib) / client.putSeconds;
        const double curlRate = static_cast<double>(mib) / baseline.putSeconds;
        std::printf("%8zu %14.1f %14.1f %8.2f %12.2f %12.2f %14ld\n", mib, clientRate, curlRate, clientRate / curlRate,
                    client.wallSeconds, baseline.wallSeconds, client.maxRssKiB);
        clientSamples.push_back(client);
        fs::remove(file);
    }
    fs::remove_all(dir);

    // The body is streamed when the peak does not follow the file size.
    const long growthKiB = clientSamples[1].maxRssKiB - clientSamples[0].maxRssKiB;
    // At the default sizes a client holding the whole file would grow by about 448 MiB, far beyond
    // these 16 MiB of tolerance.
    const bool flat = growthKiB < 16 * 1024;
    std::printf("nuvra peak memory growth from %zu to %zu MiB: %ld KiB (%s)\n", smallMiB, largeMiB, growthKiB,
                flat ? "streamed" : "GROWS WITH THE FILE");
    std::printf("ratio: nuvra-client put throughput / curl put throughput; wall times include the client's "
                "token, digest pass and registration\n");
    // Only memory growth fails a completed benchmark; the throughput ratio is just printed.
    if (!flat) status = 1;
    return status;
}
