/*
 * Constructs documents and gives a new drawing its starting settings, leaving every other field at
 * its member default.
 */
#include "model/DrawingDocument.h"

#include "model/DrawObject.h"

#include <new>

namespace quillet::model {

// Keeps a pointer to shared without owning it, so the tables must outlive the document.
DrawingDocument::DrawingDocument(SharedStyles& shared) : m_shared(&shared) {}
DrawingDocument::~DrawingDocument() = default;

std::unique_ptr<DrawingDocument> NewDrawingDocument(SharedStyles& shared) {
    std::unique_ptr<DrawingDocument> document(new (std::nothrow) DrawingDocument(shared));
    if (!document) {
        return nullptr;
    }
    document->rulerShown = 1;
    document->gridShown = 1;
    document->snapToGrid = 1;
    document->currentFont.faceName = MakeFaceName("Helv");
    document->currentFont.pointSize = 8;
    document->currentFont.styleBits = 0;
    document->currentFont.charSet = 0;
    return document;
}

} // namespace quillet::model
