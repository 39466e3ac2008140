#pragma once
// A prompter for tests: answers come from a script in order, and every question is recorded.
// A question with no answer left in the script fails the test and gets Cancel.

#include "platform/Prompter.h"

#include <gtest/gtest.h>

#include <deque>
#include <string>
#include <vector>

namespace quillet::testing {

class ScriptedPrompter final : public platform::Prompter {
public:
    struct Question {
        std::string caption;
        std::string text;
        platform::PromptButtons buttons;
        platform::PromptIcon icon;
    };

    void answer(platform::PromptAnswer a) { m_script.push_back(a); }
    const std::vector<Question>& questions() const { return m_questions; }
    int beeps() const { return m_beeps; }
    bool scriptUsedUp() const { return m_script.empty(); }

    platform::PromptAnswer ask(const std::string& caption, const std::string& text,
                               platform::PromptButtons buttons, platform::PromptIcon icon) override {
        m_questions.push_back({caption, text, buttons, icon});
        if (m_script.empty()) {
            ADD_FAILURE() << "unexpected question: " << text;
            return platform::PromptAnswer::Cancel;
        }
        const platform::PromptAnswer a = m_script.front();
        m_script.pop_front();
        return a;
    }
    void beep() override { ++m_beeps; }

private:
    std::deque<platform::PromptAnswer> m_script;
    std::vector<Question> m_questions;
    int m_beeps = 0;
};

} // namespace quillet::testing
