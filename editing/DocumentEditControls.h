#pragma once

#include "editing/EditControl.h"
#include "editing/FieldGroupEditControls.h"
#include "model/account/DStatistics.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class SettingsButton;
namespace model {
class DDocument;
class DFuture;
} // namespace model
namespace ui {
class View;
}

// A document attribute shown by a control of a per-type form (the block tables' accessors): it
// fills the control from a document and writes a changed control back.
class DocumentAttributeBinding {
public:
    virtual ~DocumentAttributeBinding() = default;
    virtual void fillWithDocument(const model::DDocument& document) = 0;
    virtual void writeToDocument(model::DDocument& document) const = 0;
    // Puts the attribute back as it is now in the document, when run.
    virtual std::function<void(model::DDocument&)> snapshot(const model::DDocument& document) const = 0;
};

// The input controls of one document form and the mapping both ways between them and a document.
// The controls are slots the editor fills; a form that lacks a field leaves its slot absent, and
// an absent control reads as no value and ignores writes.
//
// Writing back never loses what the user did not change: an attribute is written only when its
// control exists and reads otherwise than after the fill (in a new document: whenever it exists).
// Per-type holders derive from it, add their own slots and groups and override the mapping,
// calling the base first.
class DocumentEditControls {
public:
    using SuggestionsCompletion = std::function<void(std::optional<model::DStatistics::Values> suggestions,
                                                     std::optional<core::Error> error)>;

    static std::shared_ptr<DocumentEditControls> create() { return std::make_shared<DocumentEditControls>(); }
    DocumentEditControls() = default;
    virtual ~DocumentEditControls() = default;
    DocumentEditControls(const DocumentEditControls&) = delete;
    DocumentEditControls& operator=(const DocumentEditControls&) = delete;

    TextEditControl name;
    // The scans row, titled by the editor with the scan count; not mapped.
    std::shared_ptr<SettingsButton> scans;
    TextEditControl serial;
    TextEditControl number;
    TextEditControl deliveredBy;
    TextEditControl deliveredByEn;
    TextEditControl registrationPlace;
    TextViewEditControl notes;
    DatesEditControls dates;
    PersonEditControls person;
    ContractEditControls contract;
    CompanyEditControls company;
    ActEditControls act;

    // Writes the changed attributes into the document. An empty name gives the default name; the
    // holder keeps its photo (the editor decides about it).
    virtual void toDocument(model::DDocument& document, const std::optional<std::string>& defaultName) const;
    virtual void fillWithDocument(const model::DDocument& document);
    // What toDocument may write, as it is now in the document (with its scans): running the
    // answer puts it back. Holders that write attributes of their own extend it.
    virtual std::function<void(model::DDocument&)> snapshotOfDocument(const model::DDocument& document) const;
    // Starts the suggestion request of a control: the holder's names, Latin names, birth date and
    // birth places have suggestions; any other control none (null).
    virtual std::shared_ptr<model::DFuture> statistics(const model::DStatistics& statistics,
                                                       const ui::View* control, const PickerValue& filter,
                                                       SuggestionsCompletion completion) const;

    // An attribute of a per-type form, mapped with the base ones.
    void addAttributeBinding(std::shared_ptr<DocumentAttributeBinding> binding);
    const std::vector<std::shared_ptr<DocumentAttributeBinding>>& attributeBindings() const {
        return m_bindings;
    }

    // The request of one of a person group's controls, for holders with further person groups;
    // null when the control is none of the group's suggested fields.
    static std::shared_ptr<model::DFuture>
    personStatistics(const PersonEditControls& group, const model::DStatistics& statistics,
                     const ui::View* control, const PickerValue& filter, SuggestionsCompletion completion);

private:
    std::vector<std::shared_ptr<DocumentAttributeBinding>> m_bindings;
};

// A per-type attribute of the document kind `Document` in a slot, through its getter and setter;
// a document of another kind is neither read nor written.
template <class Document, class Control, class Value>
class SlotAttributeBinding final : public DocumentAttributeBinding {
public:
    using Getter = std::function<std::optional<Value>(const Document&)>;
    using Setter = std::function<void(Document&, std::optional<Value>)>;
    SlotAttributeBinding(EditControl<Control, Value>& slot, Getter get, Setter set)
        : m_slot(slot), m_get(std::move(get)), m_set(std::move(set)) {}
    void fillWithDocument(const model::DDocument& document) override {
        const auto* kind = dynamic_cast<const Document*>(&document);
        m_slot.fill(kind ? m_get(*kind) : std::optional<Value>{});
    }
    void writeToDocument(model::DDocument& document) const override {
        if (auto* kind = dynamic_cast<Document*>(&document))
            m_slot.writeIfChanged([&](std::optional<Value> value) { m_set(*kind, std::move(value)); });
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
    EditControl<Control, Value>& m_slot;
    Getter m_get;
    Setter m_set;
};

// A per-type value attribute of the kind `Document` (a registration, a degree, a spouse) shown by
// a field group: written as the group's toObject only when one of its controls changed.
template <class Document, class Value> class GroupAttributeBinding final : public DocumentAttributeBinding {
public:
    using Getter = std::function<std::optional<Value>(const Document&)>;
    using Setter = std::function<void(Document&, std::optional<Value>)>;
    GroupAttributeBinding(FieldGroupEditControls<Value>& group, Getter get, Setter set)
        : m_group(group), m_get(std::move(get)), m_set(std::move(set)) {}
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

namespace editcontrols {
// The value of the enumeration `Enum` a picker holds; none for no value or one of another kind.
template <class Enum> std::shared_ptr<const Enum> enumValue(const std::optional<PickerValue>& value) {
    return value ? std::dynamic_pointer_cast<const Enum>(value->enumObject()) : nullptr;
}
// What a picker is filled with for a stored enumeration value (none: no value).
template <class Enum> std::optional<PickerValue> pickerValue(const std::shared_ptr<const Enum>& value) {
    return value ? std::optional<PickerValue>(PickerValue(value)) : std::nullopt;
}
} // namespace editcontrols
