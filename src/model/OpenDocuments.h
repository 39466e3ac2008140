#pragma once
// The documents open in the program (drawings and the symbol drawings of libraries), in window
// order. The window layer registers each document while its window exists; reclaiming a style
// adds up the users over all of them.

#include <cstddef>
#include <functional>
#include <vector>

namespace quillet::model {

class DrawingDocument;

class OpenDocuments {
public:
    void add(DrawingDocument& document);
    void remove(const DrawingDocument& document);
    bool contains(const DrawingDocument& document) const;
    std::size_t size() const { return m_documents.size(); }
    void forEach(const std::function<void(DrawingDocument&)>& visit) const;

private:
    std::vector<DrawingDocument*> m_documents;
};

} // namespace quillet::model
