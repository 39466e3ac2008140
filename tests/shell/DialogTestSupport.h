#pragma once
// Support for driving the dialogs: controls found by their ids, and a temporary directory that is
// the current directory while a test runs (the previous one is restored afterwards).

#include "support/ScriptedPrompter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QListWidget>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <ostream>
#include <stdexcept>

// Failure messages show Qt strings as text.
inline void PrintTo(const QString& text, std::ostream* out) {
    *out << '"' << text.toStdString() << '"';
}

namespace quillet::testing {

// A missing control fails the test with its id rather than crashing it.
template <typename Control> Control* ControlById(const QWidget& dialog, const char* id) {
    auto* control = dialog.findChild<Control*>(QString::fromLatin1(id));
    if (control == nullptr)
        throw std::runtime_error(std::string("no control with id ") + id);
    return control;
}

// The one question asked was the "Invalid File Path" error box.
inline void ExpectInvalidFilePathBox(const ScriptedPrompter& prompter) {
    ASSERT_EQ(prompter.questions().size(), 1u);
    const auto& q = prompter.questions().front();
    EXPECT_EQ(q.caption, "Quillet");
    EXPECT_EQ(q.text, "Invalid File Path");
    EXPECT_EQ(q.buttons, platform::PromptButtons::Ok);
    EXPECT_EQ(q.icon, platform::PromptIcon::Exclamation);
}

inline QStringList ListTexts(const QListWidget& list) {
    QStringList texts;
    for (int row = 0; row < list.count(); ++row)
        texts << list.item(row)->text();
    return texts;
}

class TemporaryDirectoryTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(m_dir.isValid());
        // The canonical form, since the current directory is reported without symbolic links.
        m_root = QFileInfo(m_dir.path()).canonicalFilePath();
        ASSERT_TRUE(QDir::setCurrent(m_root));
    }
    void TearDown() override { QDir::setCurrent(m_previous); }

    const QString& root() const { return m_root; }
    QString path(const QString& relative) const {
        return relative.isEmpty() ? m_root : m_root + u'/' + relative;
    }

    void makeFile(const QString& relative, const QByteArray& bytes = {}) const {
        QFile file(path(relative));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << relative.toStdString();
        ASSERT_EQ(file.write(bytes), bytes.size());
    }
    void makeDirectory(const QString& relative) const { ASSERT_TRUE(QDir(m_root).mkpath(relative)); }
    QByteArray contents(const QString& relative) const {
        QFile file(path(relative));
        return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
    }
    // The names in the root directory, to show that nothing was created or removed there.
    QStringList tree() const {
        QStringList names;
        for (const QFileInfo& info :
             QDir(m_root).entryInfoList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot, QDir::Name))
            names << info.fileName();
        return names;
    }

    ScriptedPrompter m_prompter;

private:
    QString m_previous = QDir::currentPath();
    QTemporaryDir m_dir;
    QString m_root;
};

} // namespace quillet::testing
