/*
 * Pins down how attribute items and groups behave: emptiness, the text they copy, the title width
 * they ask for, how they split and which visitor handler takes them. Items are built through the
 * maker functions or `create`, then checked directly, through their group or through the list
 * functions. Splitting turns an item of two or three pairs into single-value items, while
 * single-value and side-by-side items stay whole. Most tests share no state; the pasteboard test
 * uses the general pasteboard and resets it before and after.
 */
#include "platform/services/Pasteboard.h"
#include "templates/core/DocumentAttributeFunctions.h"
#include "templates/core/DocumentAttributeItemVisitor.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

using namespace templates;

namespace {

// Width of a title: its byte count, so tests can tell titles apart by length.
float byteWidth(const std::string& title) {
    return static_cast<float>(title.size());
}

// Names the handler that took each item; only the single-value and group handlers are
// overridden, so the multi-value items must reach the single-value handler through their bases.
class RecordingVisitor final : public DocumentAttributeItemVisitor {
public:
    // The context must hold a `std::string`, or the cast throws. Putting it into the answer shows
    // that `acceptVisitor` hands it through unchanged.
    std::any visitDocumentAttributeItem1(DocumentAttributeItem1& item, const std::any& context) override {
        return std::string("item1:") + item.title1().value_or("") + ":" + std::any_cast<std::string>(context);
    }
    std::any visitDocumentAttributeGroup(DocumentAttributeGroup& group, const std::any&) override {
        return "group:" + group.title();
    }
};

// Overrides the two-pair handler only: the three-pair item falls back to it, the side-by-side
// one does not.
class TwoPairVisitor final : public DocumentAttributeItemVisitor {
public:
    // The number returned tells which handler ran, so a test needs to compare only an int.
    std::any visitDocumentAttributeItem1(DocumentAttributeItem1&, const std::any&) override { return 1; }
    std::any visitDocumentAttributeItem2(DocumentAttributeItem2&, const std::any&) override { return 2; }
    std::any visitDocumentAttributeGroup(DocumentAttributeGroup&, const std::any&) override { return 0; }
};

} // namespace

TEST(DocumentAttributeItemsTest, MakersTurnMissingTextsIntoEmptyStrings) {
    const auto one = DocumentAttributeItem1Make(std::nullopt, std::nullopt);
    EXPECT_EQ(one->title1(), "");
    EXPECT_EQ(one->value1(), "");
    EXPECT_TRUE(one->isEmpty());

    // The makers take the titles first and then the values, so "b" is the second title and "x" the
    // first value.
    const auto three =
        DocumentAttributeItem3Make(std::nullopt, "b", std::nullopt, "x", std::nullopt, std::nullopt);
    EXPECT_EQ(three->title1(), "");
    EXPECT_EQ(three->title3(), "");
    EXPECT_EQ(three->value2(), "");
    EXPECT_EQ(DocumentAttributeGroupMake(std::nullopt, {})->title(), "");
}

// Unlike the makers, `create` leaves what it was not given as none. Emptiness treats none and ""
// alike, but a single space counts as a value.
TEST(DocumentAttributeItemsTest, ShortTitleAndValueArraysLeaveTheRestNone) {
    const auto item = DocumentAttributeItem3::create({"a", "b"}, {"", ""});
    EXPECT_EQ(item->title3(), std::nullopt);
    EXPECT_EQ(item->value3(), std::nullopt);
    EXPECT_TRUE(item->isEmpty());
    EXPECT_FALSE(DocumentAttributeItem3::create({"a", "b"}, {"", "", " "})->isEmpty())
        << "white space is a value";
}

// Each row gives one item and what its methods should answer. An empty item asks for width 0.
// Otherwise two and three pairs ask for their widest title, even one whose value is empty: "a",
// "bbb", "cc" give 3 although the middle value is "". Side-by-side items measure the first title
// only, so "t1" gives 2 beside "title2". Copied values are trimmed and joined by spaces with none
// left at the ends: "A", "", "C" give "A  C" with two spaces, and "", "B" give "B".
TEST(DocumentAttributeItemsTest, EmptinessCopyTextWidthAndSplitOfEachItemClass) {
    struct Case {
        const char* name;
        ItemPointer item;
        bool empty;
        std::string copy;
        float width;
        std::vector<std::string> splitTitles; // titles of the split items; "*" for the item itself
    };
    const std::vector<Case> cases{
        {"one value", DocumentAttributeItem1Make("title", "A"), false, "A", 5, {"*"}},
        {"one empty value", DocumentAttributeItem1Make("title", ""), true, "", 0, {"*"}},
        {"side by side, first only",
         DocumentAttributeItem05Make("t1", "title2", "A", ""),
         false,
         "A",
         2,
         {"*"}},
        {"side by side, second only",
         DocumentAttributeItem05Make("t1", "title2", "", "B"),
         false,
         "B",
         2,
         {"*"}},
        {"two pairs, second only",
         DocumentAttributeItem2Make("t1", "title2", "", "B"),
         false,
         "B",
         6,
         {"t1", "title2"}},
        {"two pairs, trimmed",
         DocumentAttributeItem2Make("longer1", "t2", " A\n", "B "),
         false,
         "A B",
         7,
         {"longer1", "t2"}},
        {"two pairs, empty", DocumentAttributeItem2Make("t1", "t2", "", ""), true, "", 0, {"t1", "t2"}},
        {"three pairs, middle empty",
         DocumentAttributeItem3Make("a", "bbb", "cc", "A", "", "C"),
         false,
         "A  C",
         3,
         {"a", "bbb", "cc"}},
        {"three pairs, last only",
         DocumentAttributeItem3Make("a", "b", "ccccc", "", "", "C"),
         false,
         "C",
         5,
         {"a", "b", "ccccc"}},
        {"group",
         DocumentAttributeGroupMake("g", {DocumentAttributeItem1Make("tt", "x")}),
         false,
         "",
         2,
         {"g"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(c.item->isEmpty(), c.empty);
        EXPECT_EQ(c.item->copyToPasteboardValue(), c.copy);
        EXPECT_EQ(c.item->maxTitleWidthWithBlock(byteWidth, true), c.width);
        EXPECT_EQ(c.item->maxTitleWidthWithBlock(byteWidth, false), c.width) << "the flag changes nothing";
        const auto split = c.item->splitItem();
        // Stops here on a wrong count, since the loop below indexes both lists by the same
        // position.
        ASSERT_EQ(split.size(), c.splitTitles.size());
        for (std::size_t i = 0; i < split.size(); ++i) {
            if (c.splitTitles[i] == "*") {
                // Compares pointers: an item that does not split answers itself and not an equal
                // copy.
                EXPECT_EQ(split[i], c.item);
            } else if (auto group = std::dynamic_pointer_cast<DocumentAttributeGroup>(split[i])) {
                EXPECT_NE(split[i], c.item) << "a group splits into a new group";
                EXPECT_EQ(group->title(), c.splitTitles[i]);
            } else {
                auto one = std::dynamic_pointer_cast<DocumentAttributeItem1>(split[i]);
                ASSERT_NE(one, nullptr);
                // The cast above also accepts classes derived from the single-value item, so the
                // exact type is compared to catch a part that still holds several pairs.
                EXPECT_EQ(typeid(*one), typeid(DocumentAttributeItem1)) << "split items hold one value";
                EXPECT_EQ(one->title1(), c.splitTitles[i]);
            }
        }
    }
}

// Splitting does not filter: the pair without a value still gives an item, so positions match the
// pairs. Code that wants only filled items has to drop the empty ones itself.
TEST(DocumentAttributeItemsTest, SplittingATwoPairItemGivesAnEmptyFirstItemWhenItsValueIsEmpty) {
    const auto split = DocumentAttributeItem2Make("t1", "t2", "", "B")->splitItem();
    ASSERT_EQ(split.size(), 2u);
    EXPECT_TRUE(split[0]->isEmpty());
    EXPECT_FALSE(split[1]->isEmpty());
    EXPECT_EQ(split[1]->copyToPasteboardValue(), "B");
}

TEST(DocumentAttributeItemsTest, GroupKeepsItsNotEmptyItemsAndSplitsThemAll) {
    const auto a = DocumentAttributeItem1Make("a", "A");
    const auto empty = DocumentAttributeItem1Make("wide title", "");
    const auto pair = DocumentAttributeItem2Make("b", "c", "B", "C");
    const auto group = DocumentAttributeGroupMake("Group", {a, empty, pair});

    // The items are compared as pointers, so this checks both the order and that the group hands
    // out the very items it was given.
    EXPECT_EQ(group->notEmptyItems(), (std::vector<ItemPointer>{a, pair}));
    EXPECT_EQ(&group->notEmptyItems(), &group->notEmptyItems()) << "worked out once and kept";
    EXPECT_FALSE(group->isEmpty());
    EXPECT_EQ(group->maxTitleWidthWithBlock(byteWidth, false), 1)
        << "the empty item's wide title is not measured";

    const auto split = group->splitItem();
    ASSERT_EQ(split.size(), 1u);
    const auto splitGroup = std::dynamic_pointer_cast<DocumentAttributeGroup>(split.front());
    ASSERT_NE(splitGroup, nullptr);
    EXPECT_EQ(splitGroup->title(), "Group");
    // Splitting works on all items and not just the filled ones: one from `a`, one from `empty`
    // and two from `pair` make 4.
    EXPECT_EQ(splitGroup->items().size(), 4u);

    const auto allEmpty =
        DocumentAttributeGroupMake("g", {empty, DocumentAttributeItem3Make("", "", "", "", "", "")});
    EXPECT_TRUE(allEmpty->isEmpty());
    // Asked once with the group as a list entry and once with its bare items: both ways have to
    // give 0 when nothing is filled.
    EXPECT_EQ(AttributeItemsMaxTitleWidth({allEmpty}, byteWidth, true), 0);
    EXPECT_EQ(AttributeItemsMaxTitleWidth(allEmpty->items(), byteWidth, true), 0);
}

// The three-pair item becomes entries 0 to 2, so `a` and `b` follow at 3 and 4 as the same
// objects, 5 entries in all.
TEST(DocumentAttributeItemsTest, ListFunctionsKeepOrderAndAcceptEmptyLists) {
    EXPECT_TRUE(AttributeItemsNotEmpty({}).empty());
    EXPECT_TRUE(AttributeItemsSplit({}).empty());
    const auto a = DocumentAttributeItem1Make("a", "A");
    const auto b = DocumentAttributeItem05Make("b", "c", "B", "");
    const auto split = AttributeItemsSplit({DocumentAttributeItem3Make("x", "y", "z", "1", "2", "3"), a, b});
    ASSERT_EQ(split.size(), 5u);
    EXPECT_EQ(split[3], a);
    EXPECT_EQ(split[4], b);
}

// The transform affects only the text for the pasteboard, not the value shown. An item is no copy
// responder until it is marked as one, and a group gives no text of its own even when its item has
// some.
TEST(DocumentAttributeItemsTest, CopyTextGoesThroughTheTransformAndMarksAreSet) {
    const auto number =
        AttributeItemWithCopyTransform(DocumentAttributeItem1Make("n", "1234 5678"),
                                       [](const std::string& text) { return "<" + text + ">"; });
    EXPECT_EQ(number->value1(), "1234 5678") << "the item shows the text unchanged";
    EXPECT_EQ(number->pasteboardText(), "<1234 5678>");
    EXPECT_FALSE(number->canBecomeCopyResponder());
    EXPECT_TRUE(CopyResponderAttributeItem(DocumentAttributeItem1Make("n", "x"))->canBecomeCopyResponder());
    EXPECT_EQ(DocumentAttributeGroupMake("g", {number})->pasteboardText(), "");
}

TEST(DocumentAttributeItemsTest, CopyPutsTheTransformedTextOnTheGeneralPasteboard) {
    auto& pasteboard = services::Pasteboard::general();
    // The general pasteboard is shared by the whole process, so text left by another test must not
    // reach these checks, nor this test's text a later one.
    pasteboard.resetForTesting();
    const auto number = AttributeItemWithCopyTransform(DocumentAttributeItem1Make("n", "1234 5678"),
                                                       [](const std::string& text) { return text + "!"; });
    number->copyToPasteboard();
    EXPECT_EQ(pasteboard.string(), "1234 5678!");
    DocumentAttributeItem3Make("a", "b", "c", "A", "", "C")->copyToPasteboard();
    EXPECT_EQ(pasteboard.string(), "A  C");
    // Copying a group overwrites the pasteboard with an empty text instead of leaving it alone;
    // the "A  C" from the step before makes the difference visible.
    DocumentAttributeGroupMake("g", {number})->copyToPasteboard();
    EXPECT_EQ(pasteboard.string(), "");
    pasteboard.resetForTesting();
}

// An item whose own handler is not overridden goes to the handler of its nearest base. With only
// the single-value handler present, all four item classes end there, each with its first title.
// The group has a separate handler, which leaves the context out of its answer.
TEST(DocumentAttributeItemsTest, VisitorFallsBackToTheNearestBaseHandler) {
    RecordingVisitor visitor;
    const std::any context = std::string("ctx");
    const std::vector<std::pair<ItemPointer, std::string>> cases{
        {DocumentAttributeItem1Make("one", "v"), "item1:one:ctx"},
        {DocumentAttributeItem05Make("half", "x", "", ""), "item1:half:ctx"},
        {DocumentAttributeItem2Make("two", "x", "", ""), "item1:two:ctx"},
        {DocumentAttributeItem3Make("three", "x", "y", "", "", ""), "item1:three:ctx"},
        {DocumentAttributeGroupMake("G", {}), "group:G"},
    };
    for (const auto& [item, expected] : cases)
        EXPECT_EQ(std::any_cast<std::string>(item->acceptVisitor(visitor, context)), expected);

    // With a two-pair handler present, the three-pair item stops there and answers 2, while the
    // side-by-side item passes it by and answers 1. The empty context is fine because these
    // handlers do not read it.
    TwoPairVisitor twoPairs;
    EXPECT_EQ(
        std::any_cast<int>(DocumentAttributeItem3Make("", "", "", "", "", "")->acceptVisitor(twoPairs, {})),
        2);
    EXPECT_EQ(std::any_cast<int>(DocumentAttributeItem05Make("", "", "", "")->acceptVisitor(twoPairs, {})),
              1);
}
