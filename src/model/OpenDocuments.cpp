/*
 * Keeps a list of unowned document pointers, compared by address, in which a document appears at
 * most once however often it is added.
 */
#include "model/OpenDocuments.h"

#include <algorithm>

namespace quillet::model {

void OpenDocuments::add(DrawingDocument& document) {
    if (!contains(document)) {
        m_documents.push_back(&document);
    }
}

void OpenDocuments::remove(const DrawingDocument& document) {
    std::erase(m_documents, &document);
}

bool OpenDocuments::contains(const DrawingDocument& document) const {
    return std::find(m_documents.begin(), m_documents.end(), &document) != m_documents.end();
}

void OpenDocuments::forEach(const std::function<void(DrawingDocument&)>& visit) const {
    // visit must not add or remove documents, as that can invalidate this loop's iterators.
    for (DrawingDocument* d : m_documents) {
        visit(*d);
    }
}

} // namespace quillet::model
