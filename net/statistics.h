// The statistics upload: the six offered dolls reported in one 2048-byte HTTP request to the server the
// player configured in save\statistics_host.txt ("host" or "host:port"). Nothing is sent without one.
// The upload, name lookup included, runs on a worker thread with a timeout, so the frame that sends the
// selection never waits, and leaving the game waits for it at most a short grace.
#pragma once

#include <cstdint>
#include <string>

struct NetMessage;

constexpr int kStatisticsRequestBytes = 2048;
constexpr int kStatisticsTimeoutMs = 4000;
constexpr int kStatisticsExitGraceMs = 1000;
constexpr int kStatisticsDefaultPort = 80;
constexpr char kStatisticsHostPath[] = "save\\statistics_host.txt";

// "host" or "host:port" -> true with both set; a host with a control byte, a space or a non-ASCII byte,
// or longer than 253 bytes, or a port outside 1-65535, is refused.
bool ParseStatisticsHost(const char* text, std::string* host, int* port);
// Reads the host file (its first line); without a valid one no host is set. Logs what it found.
void LoadStatisticsHost();
// The configured host ("" when none) and port.
const std::string& StatisticsHost();
int StatisticsPort();
void SetStatisticsHost(const std::string& host, int port);

// The whole request for the message's six dolls: the text, a zero and zero fill, exactly 2048 bytes.
// -1 when the text would not fit.
int BuildStatisticsRequest(const NetMessage& message, const std::string& host, int port,
                           char (&out)[kStatisticsRequestBytes]);
// Starts the upload of the message's dolls on a worker of its own: 0 started, -1 when no host is set.
// An upload still on its way does not hold up the next.
int SendStatistics(NetMessage* message);
// The uploads still on their way (the frame never waits for them).
int StatisticsUploadsRunning();
// Waits for every upload to end (the tests); the result of the last to end: 0 sent, -1 failed, 1 when
// none was started since the last wait.
int WaitForStatistics();
// Leaving the game: waits at most grace_ms for the uploads still on their way; true when none is left,
// false (logged) when the rest are abandoned. Registered to run at exit by the first upload.
bool FinishStatistics(int grace_ms);
