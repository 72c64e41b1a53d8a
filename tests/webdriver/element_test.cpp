/*
 * Drives elements in a real browser: reading them, searching inside them, typing, clicking, and
 * the errors for elements that cannot be used. Most tests put a small page up with show(), take an
 * element handle from find() and then check either the handle or what the portal recorded.
 */
#include <gtest/gtest.h>

#include "browser_fixture.h"
#include "webdriver/errors.h"
#include "webdriver/keys.h"

namespace pellum::webdriver {
namespace {

using ElementTest = BrowserTest;

TEST_F(ElementTest, ReadsTextAttributesPropertiesAndState) {
    show(R"(<input id="off" value="awal" disabled><span id="hidden" style="display:none">x</span>
            <a id="link" href="/x" data-kind="pdf">  Unduh  PDF </a>)");
    // Setting the property leaves the value attribute alone, so the two reads below must differ.
    browser().execute("document.getElementById('off').value = 'baru';");
    auto input = browser().find(By::id("off"));
    EXPECT_EQ(input.attribute("value"), "awal");       // as written in the page
    EXPECT_EQ(input.property("value"), "baru");        // as it is now
    // A missing property reads as JSON null, whereas a missing attribute, further down, is
    // nullopt.
    EXPECT_TRUE(input.property("no_such_property").is_null());
    EXPECT_FALSE(input.enabled());
    EXPECT_TRUE(input.displayed());
    auto link = browser().find(By::id("link"));
    // text() gives the text as rendered: outer spaces are dropped and the inner double space
    // becomes one.
    EXPECT_EQ(link.text(), "Unduh PDF");
    EXPECT_EQ(link.attribute("data-kind"), "pdf");
    EXPECT_EQ(link.attribute("data-none"), std::nullopt);
    EXPECT_EQ(link.tag_name(), "a");
    EXPECT_FALSE(browser().find(By::id("hidden")).displayed());
}

TEST_F(ElementTest, FindsFromAnElementOnlyInsideIt) {
    show(R"(<table><tr id="r1"><td>1</td><td>A</td></tr><tr id="r2"><td>2</td><td>B</td></tr></table>)");
    auto row = browser().find(By::id("r2"));
    // The leading dot ties the XPath to the row. A plain //td[2] would search the whole document
    // and could return A from the first row.
    EXPECT_EQ(row.find(By::xpath(".//td[2]")).text(), "B");
    EXPECT_EQ(row.find_all(By::tag_name("td")).size(), 2u);
    EXPECT_THROW(row.find(By::xpath(".//td[3]")), NoSuchElementError);
}

TEST_F(ElementTest, ControlASelectsAllSoTypingReplacesAndTabMovesOn) {
    browser().get(portal_.url("/fake/form"));
    auto entry = browser().find(By::id("entry"));
    entry.click();
    // Control and the letter go in one call, because WebDriver releases held modifier keys when a
    // send-keys command ends.
    entry.send_keys(std::string(keys::CONTROL) + "a");
    entry.send_keys(keys::DELETE);
    entry.send_keys("2025");
    entry.send_keys(keys::TAB);
    EXPECT_EQ(entry.property("value"), "2025");
    // Tab must act as a key press that moves the focus, not as a character added to the field.
    EXPECT_EQ(browser().execute("return document.activeElement.id;"), "next");
}

TEST_F(ElementTest, ClearEmptiesAnInput) {
    show(R"(<input id="i" value="isi">)");
    auto input = browser().find(By::id("i"));
    input.clear();
    EXPECT_EQ(input.property("value"), "");
}

TEST_F(ElementTest, ANativeClickReachesThePage) {
    show(R"(<button id="b" type="button"><span class="pi pi-save"></span>Simpan</button>)");
    browser().find(By::id("b")).click();
    // The click is checked through the portal's record of page events, so it must have reached the
    // page and not merely returned without an error. Exactly one event also rules out a double
    // click.
    const auto clicks = portal_.events("click");
    ASSERT_EQ(clicks.size(), 1u);
    EXPECT_EQ(clicks[0]["id"], "b");
}

TEST_F(ElementTest, ACoveredButtonRefusesTheClick) {
    // The fixed layer with inset:0 fills the window above the button, so a click at the button's
    // position would land on the layer.
    show(R"(<button id="b">OK</button>
            <div style="position:fixed;inset:0;background:rgba(0,0,0,.3);z-index:9"></div>)");
    EXPECT_THROW(browser().find(By::id("b")).click(), ClickInterceptedError);
}

TEST_F(ElementTest, AHiddenInputTakesNoKeys) {
    show(R"(<input id="i" style="display:none">)");
    // The element is found even though it is hidden; the typing is what fails.
    EXPECT_THROW(browser().find(By::id("i")).send_keys("x"), NotInteractableError);
}

TEST_F(ElementTest, AnElementThatLeftThePageIsStale) {
    show(R"(<p id="p">x</p>)");
    // The handle is taken before the node is removed. Looking it up afterwards would give
    // NoSuchElementError instead.
    auto p = browser().find(By::id("p"));
    browser().execute("document.getElementById('p').remove();");
    EXPECT_THROW(p.text(), StaleElementError);
}

}  // namespace
}  // namespace pellum::webdriver
