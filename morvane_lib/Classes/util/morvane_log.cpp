// The debug log, message boxes, assertion counters and the version check. The Chinese texts
// are GBK bytes, written as escapes so that the source stays plain ASCII.
#include "morvane_log.h"

#include <algorithm>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>

#include "engine/director/Director.h"
#include "engine/services/Log.h"
#include "engine/services/MessageBox.h"
#include "morvane_text.h"

namespace {

// "%s(%d):  ★★ZQLOG输出：" (the last word: output)
constexpr const char* kLogPrefix =
    "%s(%d):  \xa1\xef\xa1\xef"
    "ZQLOG\xca\xe4\xb3\xf6\xa3\xba";
// "%s(%d):%s() 测试出错 ■, ■test %d, pass %d■" (test failed)
constexpr const char* kAssertFailed =
    "%s(%d):%s() \xb2\xe2\xca\xd4\xb3\xf6\xb4\xed \xa1\xf6, \xa1\xf6test %d, pass %d\xa1\xf6";
// "断言结果★  RUN %d, PASS %d, ★★%s" (assertion results)
constexpr const char* kSummary =
    "\xb6\xcf\xd1\xd4\xbd\xe1\xb9\xfb\xa1\xef  RUN %d, PASS %d, \xa1\xef\xa1\xef%s";
// "完美通过★★  ★" (perfect pass) and "发现错误" (errors found)
constexpr const char* kAllPassed = "\xcd\xea\xc3\xc0\xcd\xa8\xb9\xfd\xa1\xef\xa1\xef  \xa1\xef";
constexpr const char* kErrorsFound = "\xb7\xa2\xcf\xd6\xb4\xed\xce\xf3";
// " %d 个★\n" (a counter word for items)
constexpr const char* kFailureCount = " %d \xb8\xf6\xa1\xef\n";
// "●●  头文件与库文件不对应。  ●●" (header file and library file do not match)
constexpr const char* kVersionMismatch =
    "\xa1\xf1\xa1\xf1  \xcd\xb7\xce\xc4\xbc\xfe\xd3\xeb\xbf\xe2\xce\xc4\xbc\xfe\xb2\xbb\xb6\xd4"
    "\xd3\xa6\xa1\xa3  \xa1\xf1\xa1\xf1";

constexpr int kLibraryMajor = 2;
constexpr int kLibraryMinor = 125;

bool g_debugLog = true;
// Only the pointer is kept, so the name must outlive the formatter call; the __FILE__ literal of
// the macro does.
const char* g_logFile = "";
int g_logLine = 0;
// Static buffers keep 24 KB off the stack. Each log call overwrites what the last one left.
char g_logPrefix[8192];
char g_logMessage[8192];
char g_logText[8192];
// Running totals that nothing here resets, so a summary covers all assertions since the start of
// the process.
int g_testsRun = 0;
int g_testsPassed = 0;
bool g_versionUnchecked = true;

// Joins the pieces into out, cut at its size (the "%s%s\r\n" of the line, without the
// formatter's truncation warnings).
void joinLine(char* out, size_t size, std::initializer_list<const char*> pieces) {
    // One byte is held back for the NUL. used stays at or below size - 1, so the subtraction
    // cannot wrap as long as size is at least 1. With size 8, "abcde" and "fghij" give 5 and then
    // 2 bytes.
    size_t used = 0;
    for (const char* piece : pieces) {
        const size_t n = std::min(std::strlen(piece), size - 1 - used);
        std::memcpy(out + used, piece, n);
        used += n;
    }
    out[used] = '\0';
}

// The way out for log lines, assertion failures and the summary. A text cut in the middle of a
// two-byte code ends in a lone lead byte, which the conversion turns into "?".
void logGbk(const char* text) {
    zq_platform_log(zq_gbk_to_wchar(text));
}

}  // namespace

void zq_set_debuglog_enable(bool enable) {
    g_debugLog = enable;
}

// Returns the function rather than logging, so that ZQLOG, which expands to this call, can be
// followed directly by the format and its arguments.
ZQ_LOG_FORMATTER __ZQLOG(const char* file, int line) {
    g_logFile = file ? file : "";
    g_logLine = line;
    return format_message;
}

void format_message(const char* format, ...) {
    // Saves the formatting only: the caller's arguments have already been evaluated.
    if (!g_debugLog) return;
    std::snprintf(g_logPrefix, sizeof g_logPrefix, kLogPrefix, g_logFile, g_logLine);
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_logMessage, sizeof g_logMessage, format, args);
    va_end(args);
    // The joined buffer is no larger than either part, so a very long message loses its tail and
    // the line end with it.
    joinLine(g_logText, sizeof g_logText, {g_logPrefix, g_logMessage, "\r\n"});
    logGbk(g_logText);
}

void __ZQLOG2(const char* format, ...) {
    if (!g_debugLog) return;
    va_list args;
    va_start(args, format);
    std::vsnprintf(g_logMessage, sizeof g_logMessage, format, args);
    va_end(args);
    logGbk(g_logMessage);
}

// Does not look at the debug switch, so assertion failures and the summary are written even with
// the debug log turned off.
void zq_platform_log(std::wstring text) {
    engine::logWrite(engine::LogPriority::Error, "ZQZQ", zq_wchar_to_utf8(std::move(text)));
}

void zq_msg_utf8(const char* title, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    engine::MessageBox::show(title ? title : "", text);
}

void zq_msg_gbk(const char* title, const char* format, ...) {
    char text[1024];
    va_list args;
    va_start(args, format);
    std::vsnprintf(text, sizeof text, format, args);
    va_end(args);
    const std::string utf8Title = zq_gbk_to_utf8(title ? title : "");
    // Passed through "%s" so that a percent sign in the finished text is not read as a format. The
    // 1024-byte limit applies again after conversion, where a two-byte GBK character may take
    // three bytes: 500 of them grow from 1000 to 1500.
    zq_msg_utf8(utf8Title.c_str(), "%s", zq_gbk_to_utf8(text).c_str());
}

void __zq_end_program() {
    // What the program ends over is on screen first: the end waits for the player to close
    // the boxes still open, and the game stands still meanwhile, so that a page missing its
    // pictures goes no further. Headless nothing waits.
    engine::Director* director = engine::Director::getInstance();
    if (engine::MessageBox::front()) director->pause();
    engine::MessageBox::whenClosed([director] { director->end(); });
}

void __ZQ_ASSERT(const char* file, int line, const char* function, bool condition) {
    // Counted before the check, so a failure reports its own number: a failing first test logs
    // test 1, pass 0. Execution goes on after a failure.
    ++g_testsRun;
    if (condition) {
        ++g_testsPassed;
        return;
    }
    char text[1024];
    std::snprintf(text, sizeof text, kAssertFailed, file ? file : "", line,
                  function ? function : "", g_testsRun, g_testsPassed);
    logGbk(text);
}

void __ZQ_RESULT() {
    // With no tests run both counters are 0, which counts as all passed.
    const bool allPassed = g_testsPassed == g_testsRun;
    char text[400];
    int n = std::snprintf(text, sizeof text, kSummary, g_testsRun, g_testsPassed,
                          allPassed ? kAllPassed : kErrorsFound);
    // snprintf returns the length the full text would have had. Appending at text + n is in bounds
    // only if that length fitted.
    if (n >= 0 && static_cast<size_t>(n) < sizeof text) {
        if (allPassed) {
            std::snprintf(text + n, sizeof text - static_cast<size_t>(n), "\n");
        } else {
            std::snprintf(text + n, sizeof text - static_cast<size_t>(n), kFailureCount,
                          g_testsRun - g_testsPassed);
        }
    }
    logGbk(text);
}

int zq_show_version(int major, int minor) {
    if (!g_versionUnchecked) return major;
    // Cleared before the box is shown, so a call made meanwhile returns at once.
    g_versionUnchecked = false;
    if (major != kLibraryMajor || minor != kLibraryMinor) {
        zq_msg_gbk("", "%s", kVersionMismatch);
        __zq_end_program();
    }
    // This is the caller's own number, on a mismatch too.
    return major;
}
