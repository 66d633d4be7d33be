// The kit's TCP connections: one listener, outgoing and accepted connections, framed messages.
// Network play and the battle's turn exchange use them; the kit services the sockets every frame.
#pragma once

// Every message travels as a 4-byte little-endian payload length and the payload. A frame announcing
// more than kKitNetMaxMessage bytes, or more than kKitNetMaxQueued bytes unread or unsent, closes the
// connection, which is then reported lost. Empty messages are never handed out; each counts 4 bytes
// toward the unread total until the next message is taken, so a stream of them breaks the cap too.
// Every servicing of a connection reads at most kKitNetReadPerCall bytes from its socket.
constexpr int kKitNetMaxMessage = 65536;
constexpr int kKitNetMaxQueued = 1 << 20;
constexpr int kKitNetReadPerCall = 16384;

// Listens on every interface (port 0: the system chooses). One listener at a time; a second call
// replaces the first. -1 if the port cannot be bound.
int KitListen(int port);
// Closes the listener; accepted connections stay open and unreported ones are still reported.
int KitStopListening();
// Starts a connection to ip4[0].ip4[1].ip4[2].ip4[3]:port and returns its handle at once (accept state
// 0 until it is up). -1 if no socket can be made or the address is unusable.
int KitConnect(const unsigned char* ip4, int port);
// The next connection accepted by the listener and not reported before, or -1.
int KitNextAcceptedConnection();
// The next connection that closed, failed to connect or broke a cap, not reported before, or -1.
// Connections closed by KitCloseConnection are never reported.
int KitNextLostConnection();
// 1 connected, 0 connecting, -1 failed, closed or unknown.
int GetNetWorkAcceptState(int h);
// Payload bytes of complete messages waiting; -1 for a closed or unknown connection with nothing waiting.
int GetNetWorkDataLength(int h);
// Payload length of the oldest complete message waiting (what is left of it after a partial read), so
// that a caller can refuse a message of the wrong size. 0 when none is complete; -1 for a closed or
// unknown connection with nothing waiting.
int KitNextMessageLength(int h);
// Queues one message and writes what the socket takes. -1 if not connected or over a cap.
int NetWorkSend(int h, const void* buf, int len);
// Takes `len` payload bytes from the complete messages waiting (a read may span messages). -1 and
// nothing taken when fewer wait.
int NetWorkRecv(int h, void* buf, int len);
// The peer's four address bytes.
int KitPeerAddress(int h, unsigned char* ip4);
// Writes what the socket takes of the send queue without blocking, then closes; received data is
// discarded and the handle is gone.
int KitCloseConnection(int h);
// One blocking upload: resolves host (its first IPv4 address), connects to port, sends the whole
// buffer and closes, all within timeout_ms, the name lookup included (a lookup still running then is
// left to end on its own thread). Touches no other kit state, so any thread may call it. 0 sent; -1 on
// any failure or when the time ran out.
int KitTcpSendOnce(const char* host, int port, const void* data, int len, int timeout_ms);
