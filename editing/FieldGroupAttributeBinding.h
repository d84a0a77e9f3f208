#pragma once

#include "editing/DocumentEditControls.h"
#include "editing/FieldGroupEditControls.h"

#include <functional>
#include <memory>
#include <optional>
#include <utility>

// A value object of the document kind `Document` shown by a field group of a per-type form: the
// group is filled from the document, and its value is written back only when one of its controls
// changed, so what the form does not show survives. A document of another kind is neither read
// nor written.
template <class Document, class Value>
class FieldGroupAttributeBinding final : public DocumentAttributeBinding {
public:
    using Getter = std::function<std::optional<Value>(const Document&)>;
    using Setter = std::function<void(Document&, std::optional<Value>)>;

    FieldGroupAttributeBinding(FieldGroupEditControls<Value>& group, Getter get, Setter set)
        : m_group(group), m_get(std::move(get)), m_set(std::move(set)) {}

    // Over the document's own getter and setter of the value.
    static std::shared_ptr<FieldGroupAttributeBinding> make(FieldGroupEditControls<Value>& group,
                                                            const std::optional<Value>& (Document::*get)()
                                                                const,
                                                            void (Document::*set)(std::optional<Value>)) {
        return std::make_shared<FieldGroupAttributeBinding>(
            group, [get](const Document& d) { return (d.*get)(); },
            [set](Document& d, std::optional<Value> v) { (d.*set)(std::move(v)); });
    }

    void fillWithDocument(const model::DDocument& document) override {
        const auto* kind = dynamic_cast<const Document*>(&document);
        m_group.fillWithObject(kind ? m_get(*kind) : std::optional<Value>{});
    }
    void writeToDocument(model::DDocument& document) const override {
        if (auto* kind = dynamic_cast<Document*>(&document); kind && m_group.isChanged())
            m_set(*kind, m_group.toObject());
    }
    std::function<void(model::DDocument&)> snapshot(const model::DDocument& document) const override {
        const auto* kind = dynamic_cast<const Document*>(&document);
        if (!kind)
            return [](model::DDocument&) {};
        return [value = m_get(*kind), set = m_set](model::DDocument& target) {
            if (auto* k = dynamic_cast<Document*>(&target))
                set(*k, value);
        };
    }

private:
    FieldGroupEditControls<Value>& m_group;
    Getter m_get;
    Setter m_set;
};
