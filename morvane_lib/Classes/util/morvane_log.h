// Diagnostics and simple messages of the library: the debug log, message boxes, a pair of
// test-assertion counters and the start-up version check.
//
// The debug log goes to the platform log with priority Error and tag "ZQZQ" and is on at
// start. Its texts, like many of the library's literals, are GBK bytes: each line is formatted,
// then converted GBK -> wide -> UTF-8 on its way out. Usage:
//     ZQLOG("loaded %d frames", n);          // "file(line):  ★★ZQLOG输出：loaded 3 frames"
//     __ZQLOG2("%d", n);                     // the bare text, no call site, no line end
// Texts longer than the formatters' buffers (8192 bytes for log texts, 1024 for message boxes
// and assertion lines, 400 for the summary) are cut at the buffer's end.
// Main thread only: the buffers and the call-site record are shared and unlocked.
#pragma once

#include <string>

#define ZQ_PRINTF_FORMAT(f, a) __attribute__((format(printf, f, a)))

void zq_set_debuglog_enable(bool enable);

// The formatter __ZQLOG returns: a printf-style function.
using ZQ_LOG_FORMATTER = void (*)(const char* format, ...);
// Records the call site and returns the formatter: __ZQLOG(file, line)(format, ...).
ZQ_LOG_FORMATTER __ZQLOG(const char* file, int line);
void format_message(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);
// The message alone: no call-site prefix and no line end.
void __ZQLOG2(const char* format, ...) ZQ_PRINTF_FORMAT(1, 2);
#define ZQLOG __ZQLOG(__FILE__, __LINE__)

// Writes a wide text to the platform log (priority Error, tag "ZQZQ").
void zq_platform_log(std::wstring text);

// The engine's modal message box; a null title shows an empty one. zq_msg_gbk takes GBK
// title and format and converts them to UTF-8 first.
void zq_msg_utf8(const char* title, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
void zq_msg_gbk(const char* title, const char* format, ...) ZQ_PRINTF_FORMAT(2, 3);
// What follows a fatal report of misuse: the program ends through the director. Where message
// boxes are drawn in the frame, the game stands still (the director pauses) until the player
// has closed the boxes still open, the report among them; then, or at once where there are
// none, the current frame finishes and the loop stops. Nothing crashes, and the caller carries
// on with its empty result until then.
void __zq_end_program();

// Counts one test and a pass when condition holds; a failure logs the call site, the test's
// number and the passes so far. __ZQ_RESULT logs the summary of all tests so far.
void __ZQ_ASSERT(const char* file, int line, const char* function, bool condition);
void __ZQ_RESULT();
#define ZQ_ASSERT(condition) __ZQ_ASSERT(__FILE__, __LINE__, __func__, (condition))

// The library's version is 2.125. The first call compares the version a page was built
// against with it; on a mismatch it shows a message and ends the director. Later calls do
// nothing. Returns major.
int zq_show_version(int major, int minor);
