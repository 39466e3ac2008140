#pragma once
// The application object that text and pictures need, started once per fuzz process and
// offscreen, so no display is used.

#include <QGuiApplication>

#include <cstdlib>
#include <memory>
#include <string>

namespace quillet::fuzz {

// name is the program name the application is given.
inline void StartApplication(const char* name) {
    static std::string program = name;
    static int argc = 1;
    static char* argv[] = {program.data(), nullptr};
    static std::unique_ptr<QGuiApplication> application = [] {
        ::setenv("QT_QPA_PLATFORM", "offscreen", 0);
        return std::make_unique<QGuiApplication>(argc, argv);
    }();
}

} // namespace quillet::fuzz
