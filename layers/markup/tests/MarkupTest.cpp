// The XML catalogue class: forward lookups, texts as single bytes, and edits
// that leave every other byte of the document as it was.
#include <gtest/gtest.h>

#include <markup/Markup.h>

#include <string>

namespace {

// The document mixes a declaration, a comment with a non-ASCII byte, a quoted attribute holding
// '>', CRLF line ends, an empty VALOR, a start tag with a space before '>', and references to
// expand or keep.
const std::string kDocument =
    "<?xml version=\"1.0\" encoding=\"windows-1252\"?>\r\n"
    "<!-- catálogo -->\r\n"
    "<LISTA versao='2 > 1'>\r\n"
    "\t<ITEM><NOME>Pão &amp; café</NOME><VALOR>10</VALOR><NOME>segundo</NOME></ITEM>\r\n"
    "\t<ITEM id=\"b\"><VALOR/><VALOR >&#233;&#x20AC;&lt;&unknown;&#0;</VALOR></ITEM>\r\n"
    "</LISTA>\r\n";

// Puts the markup on the first ITEM's children.
void IntoFirstItem(CMarkup& xml) {
    // An ASSERT inside a void helper returns only from the helper, so the calling test carries on
    // after a failure here.
    ASSERT_TRUE(xml.FindElem("LISTA"));
    ASSERT_TRUE(xml.IntoElem());
    ASSERT_TRUE(xml.FindElem("ITEM"));
}

TEST(Markup, TakesTheDocumentAsItIsAndGivesItBackByteForByte) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    EXPECT_EQ(xml.GetError(), "");
    // GetDoc must return the input unchanged, the CRLFs, the comment and the attribute quoting
    // included.
    EXPECT_EQ(xml.GetDoc(), kDocument);
}

TEST(Markup, LooksUpOnlyForwardAndKeepsItsPlaceWhenALookupFails) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    IntoFirstItem(xml);
    ASSERT_TRUE(xml.FindChildElem("VALOR"));
    EXPECT_EQ(xml.GetChildData(), "10");
    // The NOME before VALOR is behind the position; the one after it is found.
    ASSERT_TRUE(xml.FindChildElem("NOME"));
    EXPECT_EQ(xml.GetChildData(), "segundo");
    // No VALOR or NOME follows the second NOME, and failed lookups leave that NOME current, as the
    // next check shows.
    EXPECT_FALSE(xml.FindChildElem("VALOR"));
    EXPECT_FALSE(xml.FindChildElem("NOME"));
    EXPECT_EQ(xml.GetChildData(), "segundo");

    // FindElem moves among the siblings of the first ITEM inside LISTA; there are two ITEM
    // elements, so the second lookup fails.
    ASSERT_TRUE(xml.FindElem("ITEM"));
    EXPECT_FALSE(xml.FindElem("ITEM"));
    // With no name, the first child of the second ITEM is found: the empty VALOR, whose text is
    // empty.
    ASSERT_TRUE(xml.FindChildElem());
    EXPECT_EQ(xml.GetChildData(), "");
    // Into the child and out again: the child stays current.
    ASSERT_TRUE(xml.IntoElem());
    EXPECT_FALSE(xml.FindChildElem("NOME"));
    ASSERT_TRUE(xml.OutOfElem());
    ASSERT_TRUE(xml.FindChildElem("VALOR"));
    ASSERT_TRUE(xml.OutOfElem());
    // IntoElem was called twice and OutOfElem twice, so the markup is back at the top level, where
    // a third OutOfElem fails.
    EXPECT_FALSE(xml.OutOfElem());
}

TEST(Markup, StopsAtTheElementALookupMustNotPass) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc("<C><V>1</V><V>2</V><T>dois</T></C>"));
    ASSERT_TRUE(xml.FindElem("C"));
    ASSERT_TRUE(xml.FindChildElem("V"));
    // The second argument stops the lookup: the next child is the second V, so T is not reached
    // and the first V stays current.
    EXPECT_FALSE(xml.FindChildElem("T", "V"));
    EXPECT_EQ(xml.GetChildData(), "1");
    // A lookup for V that stops at V still finds the next V; after it, T is reached with no V in
    // between.
    ASSERT_TRUE(xml.FindChildElem("V", "V"));
    ASSERT_TRUE(xml.FindChildElem("T", "V"));
    EXPECT_EQ(xml.GetChildData(), "dois");
}

TEST(Markup, DecodesEntitiesIntoWindows1252Bytes) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    IntoFirstItem(xml);
    ASSERT_TRUE(xml.FindChildElem("NOME"));
    EXPECT_EQ(xml.GetChildData(), "P\xE3o & caf\xE9");
    ASSERT_TRUE(xml.FindElem("ITEM"));
    ASSERT_TRUE(xml.FindChildElem("VALOR"));
    ASSERT_TRUE(xml.FindChildElem("VALOR"));
    // é, the euro sign (byte 0x80), '<'; an unknown entity and a null reference stay as written.
    EXPECT_EQ(xml.GetChildData(), "\xE9\x80<&unknown;&#0;");
}

TEST(Markup, ReplacesOnlyTheTextOfTheElement) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    IntoFirstItem(xml);
    ASSERT_TRUE(xml.FindChildElem("VALOR"));
    // The text is escaped on the way in, the byte 0xE7 is written as it is, and GetChildData gives
    // back the unescaped text.
    ASSERT_TRUE(xml.SetChildData("a<b & c>d \xE7"));
    std::string expected = kDocument;
    // Only the two bytes "10" change; every other byte must stay, the quoted '>' and the CRLFs
    // included.
    expected.replace(expected.find("10</VALOR>"), 2, "a&lt;b &amp; c&gt;d \xE7");
    EXPECT_EQ(xml.GetDoc(), expected);
    EXPECT_EQ(xml.GetChildData(), "a<b & c>d \xE7");

    // Later elements are still found where they now are.
    ASSERT_TRUE(xml.FindChildElem("NOME"));
    // The first replacement made the document longer, so this NOME must be found at its shifted
    // position.
    ASSERT_TRUE(xml.SetChildData("3"));
    expected.replace(expected.find("segundo"), 7, "3");
    EXPECT_EQ(xml.GetDoc(), expected);
}

TEST(Markup, GivesAnEmptyElementAStartAndAnEndTag) {
    for (const char* empty : {"<VALOR/>", "<VALOR />"}) {
        const std::string before = std::string("<I>") + empty + "<VALOR>x</VALOR></I>";
        CMarkup xml;
        ASSERT_TRUE(xml.SetDoc(before));
        ASSERT_TRUE(xml.FindElem("I"));
        ASSERT_TRUE(xml.FindChildElem("VALOR"));
        // Empty text on an empty element changes nothing; it stays written in its short form.
        ASSERT_TRUE(xml.SetChildData(""));
        EXPECT_EQ(xml.GetDoc(), before) << "no change, no end tag";
        ASSERT_TRUE(xml.SetChildData("5"));
        // "<VALOR />" loses its last two bytes, "/>", and becomes "<VALOR >5</VALOR>", the space
        // before the slash kept.
        const std::string opened = std::string(empty).substr(0, std::string(empty).size() - 2) + ">5</VALOR>";
        EXPECT_EQ(xml.GetDoc(), "<I>" + opened + "<VALOR>x</VALOR></I>");
        ASSERT_TRUE(xml.FindChildElem("VALOR"));
        ASSERT_TRUE(xml.SetChildData("y"));
        EXPECT_EQ(xml.GetDoc(), "<I>" + opened + "<VALOR>y</VALOR></I>");
    }
}

TEST(Markup, KeepsTheWrittenFormOfATextThatDoesNotChange) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    IntoFirstItem(xml);
    ASSERT_TRUE(xml.FindChildElem("NOME"));
    // The text equals the decoded current text, so "&amp;" and the other bytes stay as written.
    ASSERT_TRUE(xml.SetChildData("P\xE3o & caf\xE9"));
    EXPECT_EQ(xml.GetDoc(), kDocument);
}

TEST(Markup, WritesNoTextIntoAnElementThatHoldsElements) {
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(kDocument));
    ASSERT_TRUE(xml.FindElem("LISTA"));
    ASSERT_TRUE(xml.FindChildElem("ITEM"));
    // An element with child elements reports empty text, and writing text into it fails without
    // touching the document.
    EXPECT_EQ(xml.GetChildData(), "");
    EXPECT_FALSE(xml.SetChildData("x"));
    EXPECT_EQ(xml.GetDoc(), kDocument);
}

TEST(Markup, AfterAFaultKeepsWhatWasReadAndEveryByte) {
    const std::string broken = "<L>\n <A>um &amp; dois</A>\n <B>tr\xEAs</C>\n <D>quatro</D>\n</L>\n";
    CMarkup xml;
    EXPECT_FALSE(xml.SetDoc(broken));
    EXPECT_EQ(xml.GetError(), "Erro no XML (linha 3, coluna 11): marca de fechamento diferente da marca aberta.");
    ASSERT_TRUE(xml.FindElem("L"));
    ASSERT_TRUE(xml.FindChildElem("A"));
    EXPECT_EQ(xml.GetChildData(), "um & dois");
    ASSERT_TRUE(xml.FindChildElem("B"));
    EXPECT_EQ(xml.GetChildData(), "tr\xEAs");
    // D comes after the fault and cannot be found.
    EXPECT_FALSE(xml.FindChildElem("D"));
    // B never ends: its text cannot be replaced. A ends before the fault.
    EXPECT_FALSE(xml.SetChildData("x"));
    EXPECT_EQ(xml.GetDoc(), broken);
    // After reloading, the lookups start over, so A, which ends before the fault, can be found and
    // replaced.
    EXPECT_FALSE(xml.SetDoc(broken));
    ASSERT_TRUE(xml.FindElem("L"));
    ASSERT_TRUE(xml.FindChildElem("A"));
    ASSERT_TRUE(xml.SetChildData("1"));
    std::string expected = broken;
    expected.replace(expected.find("um &amp; dois"), 13, "1");
    EXPECT_EQ(xml.GetDoc(), expected);
}

TEST(Markup, ReadsNothingAtOrAfterANulByte) {
    // The explicit length of 24 keeps the NUL and the bytes after it; the literal alone would end
    // at the NUL.
    const std::string withNul("<L><A>1</A><B>2\0</B></L>", 24);
    CMarkup xml;
    EXPECT_FALSE(xml.SetDoc(withNul));
    EXPECT_NE(xml.GetError(), "");
    ASSERT_TRUE(xml.FindElem("L"));
    ASSERT_TRUE(xml.FindChildElem("B"));
    // SetChildData on B fails and every byte, the NUL included, stays as it was.
    EXPECT_FALSE(xml.SetChildData("x"));
    EXPECT_EQ(xml.GetDoc(), withNul);
}

TEST(Markup, ExpandsNoEntityOfADocumentType) {
    const std::string withDtd = "<!DOCTYPE L [<!ENTITY big \"bigbigbig\">]><L><A>&big;</A></L>";
    CMarkup xml;
    ASSERT_TRUE(xml.SetDoc(withDtd));
    ASSERT_TRUE(xml.FindElem("L"));
    ASSERT_TRUE(xml.FindChildElem("A"));
    // The entity declared in the document type is not expanded: "&big;" comes back exactly as
    // written.
    EXPECT_EQ(xml.GetChildData(), "&big;");
}

}  // namespace
