// What the web view reads of a page: blocks of text from the simple HTML the game's pages use, with scripts,
// styles and the head left out, references decoded, and broken or hostile markup read as text without failing.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/ios/WebDocumentText.h"

namespace {

using Kind = ios::WebTextBlock::Kind;

// Flattens a document into one string so that kind, order and text are compared at once. A level 1
// heading "A" followed by a paragraph "b" gives "h1[A]p[b]", and a document without blocks gives
// an empty string.
std::string Describe(const ios::WebDocumentText& doc) {
    std::string out;
    for (const ios::WebTextBlock& block : doc.blocks) {
        out += block.kind == Kind::Heading    ? "h" + std::to_string(block.level)
               : block.kind == Kind::ListItem ? "li"
                                              : "p";
        out += "[" + block.text + "]";
    }
    return out;
}

TEST(WebDocumentText, PagesReadAsBlocksOfTextAndNothingRuns) {
    struct Case {
        const char* html;
        const char* blocks;
    };
    // In the reference rows, &#65; is "A" and &#x3042; is "あ", while the no-break space (bytes C2
    // A0) survives the collapsing that ordinary spaces undergo. Zero, the surrogate D800 and a
    // number past the Unicode range each become U+FFFD, bytes EF BF BD. An unknown reference and a
    // lone ampersand stay as written.
    const Case cases[] = {
        {"<h1>利用規約</h1><p>第1条　目的</p><p>本規約は…</p>", "h1[利用規約]p[第1条　目的]p[本規約は…]"},
        {"<H2 class=x>News</H2>text <a href=\"news/view?id=1\">more</a> here", "h2[News]p[text more here]"},
        {"<p>one<br>two<br/>three</p>", "p[one\ntwo\nthree]"},
        {"<ul><li>a</li><li>b</li></ul>after", "li[a]li[b]p[after]"},
        {"<p>  spread \n\t out  </p>", "p[spread out]"},
        {"<p>&lt;b&gt; &amp; &quot;q&quot; &#65;&#x3042; &nbsp;x &unknown; & alone</p>",
         "p[<b> & \"q\" Aあ \xC2\xA0x &unknown; & alone]"},
        {"<p>&#0; &#xD800; &#99999999999;</p>", "p[\xEF\xBF\xBD \xEF\xBF\xBD \xEF\xBF\xBD]"},
        {"<head><title>T</title><style>p{color:red}</style></head><body><p>x</p>"
         "<script>document.write('<p>injected</p>')</script><SCRIPT>alert(1)</SCRIPT></body>",
         "p[x]"},
        {"<!-- <p>hidden</p> --><!DOCTYPE html><p>shown</p>", "p[shown]"},
        {"1 < 2 and <3 <p", "p[1 < 2 and <3 <p]"},
        {"<p title=\"a>b\">quoted</p><img alt=\"icon\" src=x>", "p[quoted]p[icon]"},
        {"<script>never closed <p>x</p>", ""},
        {"<p>unterminated <!-- comment", "p[unterminated]"},
        {"<table><tr><td>a</td><td>b</td></tr><tr><td>c</td></tr></table>", "p[a b]p[c]"},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(Describe(ios::ReadWebDocumentText(c.html)), c.blocks) << c.html;

    // The title is trimmed like block text. In the short colour form each digit is doubled, so
    // #234 becomes 0x223344.
    const ios::WebDocumentText page = ios::ReadWebDocumentText(
        "<html><head><title> 利用規約 \n</title></head><body bgcolor=\"#F4F1EA\" text='#234'><p>x</p></body></html>");
    EXPECT_EQ(page.title, "利用規約");
    EXPECT_TRUE(page.hasBackground);
    EXPECT_EQ(page.background, 0xF4F1EAu);
    EXPECT_TRUE(page.hasTextColor);
    EXPECT_EQ(page.textColor, 0x223344u);
    // A colour name and a value with a non-hexadecimal digit both leave the flags false, so a
    // caller must look at the flag before it uses the colour.
    const ios::WebDocumentText plain = ios::ReadWebDocumentText("<body bgcolor=\"red\" text=\"#12345g\">x");
    EXPECT_FALSE(plain.hasBackground);
    EXPECT_FALSE(plain.hasTextColor);
}

// Each link of a block as "[text|href|onclick]", in order.
std::string DescribeLinks(const ios::WebDocumentText& doc) {
    std::string out;
    for (const ios::WebTextBlock& block : doc.blocks) {
        // Each block gets its own braces even when it has no links, so "{}" means one block
        // without links and differs from a document with no blocks.
        out += "{";
        // begin and end are byte offsets into the block's text, with end exclusive. For "閉じる",
        // three characters of three UTF-8 bytes each, the range is 0 to 9.
        for (const ios::WebTextLink& link : block.links)
            out +=
                "[" + block.text.substr(link.begin, link.end - link.begin) + "|" + link.href + "|" + link.onclick + "]";
        out += "}";
    }
    return out;
}

TEST(WebDocumentText, LinksKeepWhereTheirTextLiesAndWhereTheyLead) {
    struct Case {
        const char* html;
        const char* links;
    };
    // An inner link closes the outer one, so "after" belongs to neither. A link that runs into a
    // new paragraph is split, with the same href in both blocks. One holding only spaces is
    // dropped, and a line break at a link's start stays outside its range, which leaves just "b".
    const Case cases[] = {
        {"<p>text <a href=\"news/view?id=1&amp;x=2\">more</a> here</p>", "{[more|news/view?id=1&x=2|]}"},
        {"<p><a href=\"#\" onclick=\"window.morva.send('command=close');return false;\">閉じる</a></p>",
         "{[閉じる|#|window.morva.send('command=close');return false;]}"},
        {"<p><a href=a>one</a><a href=b>two</a></p>", "{[one|a|][two|b|]}"},
        {"<p><a href=a>outer <a href=b>inner</a> after</a></p>", "{[outer|a|][inner|b|]}"},
        {"<a href=a>run <p>on</p></a>", "{[run|a|]}{[on|a|]}"},
        {"<ul><li><a href=x>item</a></li></ul>", "{[item|x|]}"},
        {"<p><a href=x>  </a>empty</p>", "{}"},
        {"<p><a href=x>unclosed", "{[unclosed|x|]}"},
        {"<p>a<a href=x><br>b</a></p>", "{[b|x|]}"},
    };
    for (const Case& c : cases) EXPECT_EQ(DescribeLinks(ios::ReadWebDocumentText(c.html)), c.links) << c.html;
    EXPECT_EQ(ios::ReadWebDocumentText("<body link=\"#123456\"><a href=x>y</a>").linkColor, 0x123456u);
    // Without a link attribute on the body the colour falls back to 0x0000EE, so unlike the
    // background and text colours it needs no flag.
    EXPECT_EQ(ios::ReadWebDocumentText("<a href=x>y</a>").linkColor, 0x0000EEu);
}

TEST(WebDocumentText, AHugeOrDeeplyNestedPageIsReadWithoutFailing) {
    std::string nested;
    // This opens 200,000 elements and closes none. A reader that recursed once per element could
    // run out of stack here, so depth must not cost call frames.
    for (int i = 0; i < 100000; ++i) nested += "<div><b>";
    nested += "deep";
    EXPECT_EQ(Describe(ios::ReadWebDocumentText(nested)), "p[deep]");
    // About a million "<" characters, none of which starts a tag, must come out as a single text
    // block. Work that rescans the rest of the input at each one would grow with the square of the
    // length.
    std::string many(1 << 20, '<');
    EXPECT_EQ(ios::ReadWebDocumentText(many).blocks.size(), 1u);
}

}  // namespace
