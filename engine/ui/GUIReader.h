// The layout reader: builds a widget tree from a GUI-editor layout JSON file read through the file
// utilities (keys in docs/layout-format.md). The atlases the layout names are added to the sprite-frame
// cache first; plain picture files are found next to the layout. Bad input never stops the build: a
// malformed file gives null, and a widget of an unknown kind, a value of the wrong type or a missing
// picture gives a logged error while the rest of the tree is built.
#pragma once

#include <string>

#include "engine/ui/Widget.h"

namespace eng {
class JsonValue;
}

namespace eng::ui {

class GUIReader {
public:
    static GUIReader& instance();
    // Forgets what the reader keeps between files (the atlases it added stay in the frame cache).
    static void purge();

    // The layout's root widget (autoreleased), or null (logged) when the file cannot be read or parsed
    // or holds no widget tree.
    Widget* widgetFromJsonFile(const std::string& file);
    // The same for a layout's text; plain picture paths are taken relative to `directory` (empty or
    // ending in "/").
    Widget* widgetFromJsonText(const std::string& text, const std::string& directory);
    // Number of errors logged while reading the last layout.
    int getLastErrorCount() const { return mErrors; }

private:
    GUIReader() = default;
    Widget* readWidget(const JsonValue& node, int depth);
    void applyCommon(Widget* widget, const JsonValue& options);
    void applyKind(Widget* widget, const std::string& classname, const JsonValue& options);
    void error(const char* format, ...) __attribute__((format(printf, 2, 3)));

    std::string mFile;
    std::string mDirectory;
    int mErrors = 0;
};

}  // namespace eng::ui
