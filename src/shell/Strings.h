/*
 * Constant C strings for window titles, clipboard and MIME names, file patterns and messages;
 * being inline, each has a single definition however many sources include it.
 */
#pragma once
// The program's fixed texts, by the numbers they are known by.

namespace quillet::shell::strings {

inline constexpr const char* kFrameTitle = "Quillet";                // 1
inline constexpr const char* kMessageCaption = "Quillet(TM)";        // 2
inline constexpr const char* kClipboardFormat = "Quillet.MainClass"; // 3
inline constexpr const char* kMetafileMime = "image/x-wmf";
inline constexpr const char* kDrawingPattern = "*.QLP";                            // 8
inline constexpr const char* kLibraryPattern = "*.QLB";                            // 13
// The closing star lets one pattern match both .QLP and .QLB names, along with other extensions
// that begin with QL.
inline constexpr const char* kOpenPattern = "*.QL*";                               // 14
inline constexpr const char* kUndoMemory = "Insufficient Memory For Undo Buffer";  // 1001
inline constexpr const char* kCircularSymbol = "Circular Symbol Reference";        // 1002
inline constexpr const char* kBadFileFormat = "Can't Load File - Bad File Format"; // 1003
inline constexpr const char* kInvalidPath = "Invalid File Path";                   // 1004
inline constexpr const char* kOutOfMemory = "Out Of Memory";
inline constexpr const char* kQuitQuestion = "OK to Quit?";

} // namespace quillet::shell::strings
