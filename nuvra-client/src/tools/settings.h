#pragma once

#include <string>

// Deployment and test settings, read from the environment. Every one defaults
// to the real service; tests point them at a local fake.
namespace kovo::nuvra::settings {

// Base address of the open interface, NUVRA_OPENAPI_ENDPOINT; https only.
std::string openApiEndpoint();

// A PEM file of trusted certificates used in place of the system's,
// NUVRA_CA_FILE; empty for the system's. Peer verification stays on either way.
std::string caFile();

// The drive space that holds the folders: NUVRA_SPACE_ID, else the build's
// NUVRA_SPACE_ID option; empty when neither is set.
std::string spaceId();

// Seconds a drive request may take, and a storage upload may go without
// progress (under 1 KiB/s), before it is given up: NUVRA_TIMEOUT_SECONDS, a
// whole number from 1; 60 when unset or not such a number.
long timeoutSeconds();

// Application key and secret for callers that keep them off the command line
// (NUVRA_APP_KEY, NUVRA_APP_SECRET); empty when unset.
std::string appKey();
std::string appSecret();

}  // namespace kovo::nuvra::settings
