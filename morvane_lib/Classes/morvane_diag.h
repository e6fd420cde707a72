// The library's misuse reports: a GBK message box and, for fatal misuse, an orderly end.
//
// The library's own diagnostic texts are GBK on the way to the message box (zq_msg_gbk); they
// are written here in UTF-8 source and converted on the way out. A fatal report ends the
// program through the director: the current frame finishes and the loop stops, nothing
// crashes, and the caller carries on with its empty result until then.
#pragma once

#include <string>

// Shows `utf8Text` as a library message (converted to GBK, then through zq_msg_gbk).
void __zq_msg_utf8_as_gbk(const char* utf8Title, const std::string& utf8Text);
// Ends the program through the director.
void __zq_end_program();
