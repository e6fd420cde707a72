// Library misuse reports.
#include "morvane_diag.h"

#include "engine/core/Director.h"
#include "morvane_log.h"
#include "morvane_text.h"

void __zq_msg_utf8_as_gbk(const char* utf8Title, const std::string& utf8Text) {
    std::string title = zq_utf8_to_gbk(utf8Title ? utf8Title : "");
    std::string text = zq_utf8_to_gbk(utf8Text);
    // A null title becomes an empty one. The text is an argument of "%s", so percent signs in it
    // are shown as they are.
    zq_msg_gbk(title.c_str(), "%s", text.c_str());
}

void __zq_end_program() {
    engine::Director::getInstance()->end();
}
