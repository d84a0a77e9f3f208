/*
 * Checks the exact text that groups of document attributes turn into, once as plain lines for a
 * text message and once as HTML for a mail. One shared set of groups runs through both forms, so
 * their expected texts differ only in how lines are broken. Further tests cover input that leaves
 * nothing to show and characters that HTML would read as markup.
 */
#include "viewing/DocumentAttributeGroupTextFormatter.h"

#include "templates/core/DocumentAttributeFunctions.h"
#include "templates/core/DocumentAttributeGroup.h"

#include <gtest/gtest.h>

using namespace templates;

namespace {

// The item factories take their titles first and then their values, so in the last group "x"
// belongs to the missing title and the date to "Выдан".
std::vector<GroupPointer> passportGroups() {
    return {
        DocumentAttributeGroupMake("Паспорт",
                                   {DocumentAttributeItem05Make("Серия", "Номер", "45 06", "123456"),
                                    DocumentAttributeItem1Make("Кем выдан", "ОВД\nрайона Хамовники"),
                                    DocumentAttributeItem1Make("Пусто", "")}),
        DocumentAttributeGroupMake("Только пустое", {DocumentAttributeItem1Make("Код", std::nullopt)}),
        DocumentAttributeGroupMake(
            "", {DocumentAttributeItem3Make("Фамилия", "Имя", "Отчество", "Иванов", "", "Петрович")}),
        DocumentAttributeGroupMake("Даты",
                                   {DocumentAttributeItem2Make("Выдан", std::nullopt, "01.02.2003", "x"),
                                    DocumentAttributeItem1Make(std::nullopt, "без заголовка")}),
    };
}

// A pair needs both a title and a non-empty value. A group left without pairs loses its heading
// too, while a group with an empty title still lists its pairs, right after the passport's lines.
TEST(DocumentAttributeGroupTextFormatterTest, TextMessageFormKeepsLinesAndLeavesOutHalfPairs) {
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroups(passportGroups(), "\n"),
              "---Паспорт---\n"
              "Серия: 45 06\n"
              "Номер: 123456\n"
              "Кем выдан: ОВД\nрайона Хамовники\n"
              "Фамилия: Иванов\n"
              "Отчество: Петрович\n"
              "---Даты---\n"
              "Выдан: 01.02.2003\n");
}

TEST(DocumentAttributeGroupTextFormatterTest, MailFormJoinsWithBreaks) {
    // The line break inside the issuer's name becomes a break tag too, not only the breaks between
    // pairs.
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroupsAsHTML(passportGroups()),
              "---Паспорт---<br>Серия: 45 06<br>Номер: 123456<br>Кем выдан: ОВД<br>района Хамовники<br>"
              "Фамилия: Иванов<br>Отчество: Петрович<br>---Даты---<br>Выдан: 01.02.2003<br>");
}

TEST(DocumentAttributeGroupTextFormatterTest, NothingToShowGivesEmptyText) {
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroups({}, "\n"), "");
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroups(
                  {DocumentAttributeGroupMake("Пустая", {DocumentAttributeItem1Make("a", "")})}, "\n"),
              "");
}

// Markup characters typed into a document must reach the mail as text, never as markup; the
// text message keeps them as typed.
TEST(DocumentAttributeGroupTextFormatterTest, MailEscapesMarkupTextMessageDoesNot) {
    const std::vector<GroupPointer> groups = {DocumentAttributeGroupMake(
        "<Банк & Ко>", {DocumentAttributeItem1Make("Слово <b>", "a<script>alert(\"x\")</script>&'\n😀")})};
    // Escaping has to come before the break tags go in, or the tags themselves would show as text.
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroupsAsHTML(groups),
              "---&lt;Банк &amp; Ко&gt;---<br>Слово &lt;b&gt;: "
              "a&lt;script&gt;alert(&quot;x&quot;)&lt;/script&gt;&amp;&#39;<br>😀<br>");
    EXPECT_EQ(DocumentAttributeGroupTextFormatter::formatGroups(groups, "\n"),
              "---<Банк & Ко>---\nСлово <b>: a<script>alert(\"x\")</script>&'\n😀\n");
}

} // namespace
