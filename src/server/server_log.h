#pragma once
// The server's two logs, one line each, timestamped in UTC: the access log (every response) on
// standard output, the event log (scores accepted, submissions refused and why, the server's own
// faults) on standard error.

#include <string>

namespace flagrunner::server {

// "2027-01-03T04:05:06.789Z"
std::string logTimestamp();
void logAccess(const std::string& line);
void logEvent(const std::string& line);
// Text from a client, made safe for a log line: no control characters, at most `limit` bytes.
std::string loggable(const std::string& text, std::size_t limit = 200);

}  // namespace flagrunner::server
