/*
 * Carries an export from the dialog to the finished file. The dialog fills the application's
 * export settings in place, and these, with the view's document and mapping, go to the writer of
 * the chosen format. Because the settings belong to the application, the next export starts from
 * the same choices.
 */
#include "shell/ExportCommand.h"

#include "output/BitmapExport.h"
#include "output/MetafileExport.h"
#include "output/PdfExport.h"
#include "output/SvgExport.h"
#include "render/RealiserStyleValues.h"
#include "shell/AppContext.h"
#include "shell/FileDialogPrompts.h"
#include "shell/FrameWindow.h"
#include "shell/WaitCursor.h"
#include "view/DrawingView.h"

#include <QScreen>

#include <sys/stat.h>
#include <unistd.h>

namespace quillet::shell {

namespace {

// A positive exportDisplayDepth overrides the depth of the frame's screen, and 24 serves when
// there is no screen. Only the bitmap writer uses the result.
int DisplayDepth(const FrameWindow& frame) {
    if (frame.app().exportDisplayDepth > 0) {
        return frame.app().exportDisplayDepth;
    }
    const QScreen* screen = frame.screen();
    return screen ? screen->depth() : 24;
}

output::ExportStatus Export(const ExportSettings& settings, const output::ExportSource& source, int depth,
                            view::DrawingView& view, const PageSize& page) {
    switch (settings.format) {
    case kExportPdf:
        // Unlike the other writers, this one takes the document, realiser and page size directly
        // instead of the export source.
        return output::ExportPdf(view.document(), view.environment().realiser, source.all, page.width,
                                 page.height, settings.fileName);
    case kExportMetafile:
        return output::ExportMetafile(source, settings.fileName);
    case kExportSvg:
        return output::ExportSvg(source, settings.fileName);
    default:
        return output::ExportBitmap(source, settings.fileName, settings.width, settings.height, depth);
    }
}

// The empty file the dialog made, unless something has been written to it meanwhile.
void RemoveCreatedFile(const std::string& path) {
    struct stat info {};
    if (::stat(path.c_str(), &info) == 0 && S_ISREG(info.st_mode) && info.st_size == 0) {
        ::unlink(path.c_str());
    }
}

} // namespace

void ExportCommand(FrameWindow& frame, view::DrawingView& view) {
    AppContext& app = frame.app();
    ExportSettings& settings = app.exportSettings;
    if (app.dialogs.exportDrawing(&frame, settings) == 0) {
        return;
    }
    output::ExportStatus status;
    {
        // The inner block ends the wait cursor before any error box opens.
        const WaitCursor wait;
        const render::RealiserStyleValues values(view.environment().realiser);
        const output::ExportSource source{view.document(), view.mapping(), values,
                                          !settings.currentSelection};
        status = Export(settings, source, DisplayDepth(frame), view, app.page);
    }
    if (!status) {
        // Set only when the dialog made the file itself; a file the user agreed to overwrite is
        // not removed here.
        if (settings.created) {
            RemoveCreatedFile(settings.fileName);
        }
        ErrorBox(app.prompter, status.error());
    }
}

} // namespace quillet::shell
