#pragma once

#include "editing/EditDocumentViewController.h"

#include <memory>
#include <optional>
#include <string>

// The kind hooks of an editor of one document type: the type, a new document and the name it
// gets come from `Document`; the form's controls are a `Controls` holder. `Base` is the editor
// whose form and hooks the type's editor builds on.
template <class Document, class Controls = DocumentEditControls, class Base = EditDocumentViewController>
class TypedEditDocumentViewController : public Base {
public:
    model::DDocumentType::Pointer documentType() const override { return Document::type(); }
    std::shared_ptr<model::DDocument> newDocument() const override { return std::make_shared<Document>(); }
    std::optional<std::string> defaultName() const override { return Document::defaultName(); }
    std::shared_ptr<DocumentEditControls> documentEditControls() override { return Controls::create(); }

protected:
    TypedEditDocumentViewController() = default;
};
