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

// What the per-type attribute bindings share: the attribute of the document kind `Document` read
// and written through a getter and a setter, and its snapshot; a document of another kind is
// neither read nor written.
template <class Document, class Value> class KindAttributeBinding : public DocumentAttributeBinding {
public:
    using Getter = std::function<std::optional<Value>(const Document&)>;
    using Setter = std::function<void(Document&, std::optional<Value>)>;

    std::function<void(model::DDocument&)> snapshot(const model::DDocument& document) const override {
        const auto* kind = dynamic_cast<const Document*>(&document);
        if (!kind)
            return [](model::DDocument&) {};
        return [value = m_get(*kind), set = m_set](model::DDocument& target) {
            if (auto* k = dynamic_cast<Document*>(&target))
                set(*k, value);
        };
    }

protected:
    KindAttributeBinding(Getter get, Setter set) : m_get(std::move(get)), m_set(std::move(set)) {}
    // The document's value; none for a document of another kind.
    std::optional<Value> valueOf(const model::DDocument& document) const {
        const auto* kind = dynamic_cast<const Document*>(&document);
        return kind ? m_get(*kind) : std::optional<Value>{};
    }
    // The document as the kind; none for another kind.
    static Document* kindOf(model::DDocument& document) { return dynamic_cast<Document*>(&document); }
    void set(Document& document, std::optional<Value> value) const { m_set(document, std::move(value)); }

private:
    Getter m_get;
    Setter m_set;
};

// A per-type attribute in a slot: written only when the slot's control changed.
template <class Document, class Control, class Value>
class SlotAttributeBinding final : public KindAttributeBinding<Document, Value> {
    using Base = KindAttributeBinding<Document, Value>;

public:
    SlotAttributeBinding(EditControl<Control, Value>& slot, typename Base::Getter get,
                         typename Base::Setter set)
        : Base(std::move(get), std::move(set)), m_slot(slot) {}
    void fillWithDocument(const model::DDocument& document) override { m_slot.fill(this->valueOf(document)); }
    void writeToDocument(model::DDocument& document) const override {
        if (auto* kind = this->kindOf(document))
            m_slot.writeIfChanged(
                [this, kind](std::optional<Value> value) { this->set(*kind, std::move(value)); });
    }

private:
    EditControl<Control, Value>& m_slot;
};

// A per-type value attribute (a registration, a degree, a spouse, a bank's details) shown by a
// field group: written as the group's toObject only when one of its controls changed, so what the
// form does not show survives.
template <class Document, class Value>
class GroupAttributeBinding final : public KindAttributeBinding<Document, Value> {
    using Base = KindAttributeBinding<Document, Value>;

public:
    GroupAttributeBinding(FieldGroupEditControls<Value>& group, typename Base::Getter get,
                          typename Base::Setter set)
        : Base(std::move(get), std::move(set)), m_group(group) {}

    // Over the document's own getter and setter of the value.
    static std::shared_ptr<GroupAttributeBinding> make(FieldGroupEditControls<Value>& group,
                                                       const std::optional<Value>& (Document::*get)() const,
                                                       void (Document::*set)(std::optional<Value>)) {
        return std::make_shared<GroupAttributeBinding>(
            group, [get](const Document& d) { return (d.*get)(); },
            [set](Document& d, std::optional<Value> v) { (d.*set)(std::move(v)); });
    }

    void fillWithDocument(const model::DDocument& document) override {
        m_group.fillWithObject(this->valueOf(document));
    }
    void writeToDocument(model::DDocument& document) const override {
        if (auto* kind = this->kindOf(document); kind && m_group.isChanged())
            this->set(*kind, m_group.toObject());
    }

private:
    FieldGroupEditControls<Value>& m_group;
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
