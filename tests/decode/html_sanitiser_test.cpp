// The cleaner of pages made from received mail: hostile markup in, inert markup out.
#include <gtest/gtest.h>

#include <string>

#include "text/text_util.h"
#include "decode/html_sanitiser.h"

namespace {

// Ties one piece of raw markup to the whole text SanitiseHtml must give back for it. As the full
// string is compared, a row also fixes quoting, spacing and attribute order: width=10 has to come
// back as width="10", not merely survive.
struct CleanCase {
    // Passed on as a bare pointer, so the input ends at its first NUL; a row with a NUL inside
    // would test only the part before it.
    const char* html;
    // A refused attribute goes whole, name included. A link with a javascript: address is
    // therefore expected as a plain a tag around its text, without an empty href.
    const char* expected;
};

// The rows keep three degrees of removal apart. Script, svg, object and applet vanish with what
// they enclose; form, input and button lose their tags but leave their text, which is how "NameGo"
// comes about; other elements lose single attributes. Moving an element from one group to another
// shows up here as text lost or text gained.
TEST(SanitiseHtml, HostileMarkupGoesAndTheRestStays) {
    // Some rows turn on where an element ends. In the noscript row the quotes round the title do
    // not shield the closing tag inside it: the element ends there, the img after it loses src and
    // onerror, and the left-over quote and bracket stay as text. In the plain title="a<b>c" row
    // the quotes do hold, and the brackets come back escaped. In the style row "+" becomes a CSS
    // escape, because entities are not decoded inside a style element; the space after 2B ends
    // that escape.
    const CleanCase cases[] = {
        // Script in all its spellings, with its content.
        {"a<script>document.title='x'</script>b", "ab"},
        {"a<SCRIPT type=text/javascript>x()</SCRIPT >b", "ab"},
        {"a<script>if(a</b)x()</script>b", "ab"},
        {"a<script src=http://127.0.0.1/x.js></script>b", "ab"},
        {"a<script>never closed", "a"},
        {"<svg onload=alert(1)><circle r=1 /></svg>ok", "ok"},
        // Handlers go, the element stays.
        {"<p onclick=\"x()\" ONMOUSEOVER='y()' align=center>t</p>", "<p align=\"center\">t</p>"},
        {"<img src=x.gif onerror=alert(1)>", "<img>"},
        {"<body onload=\"go()\" bgcolor=white>", "<body bgcolor=\"white\">"},
        // Script schemes hidden by entities, tabs, line breaks and case.
        {"<a href=\"javascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"JaVaScRiPt:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"jav&#x09;ascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"jav\tascript:alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"&#106;&#97;&#118;&#97;&#115;&#99;&#114;&#105;&#112;&#116;&#58;alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"&#x6A&#x61vascript&colon;alert(1)\">x</a>", "<a>x</a>"},
        {"<a href=\" \x01vbscript:msgbox(1)\">x</a>", "<a>x</a>"},
        {"<a href=\"data:text/html,<script>x()</script>\">x</a>", "<a>x</a>"},
        {"<a href=\"file://server/share/x.exe\">x</a>", "<a>x</a>"},
        {"<a href=page.htm>x</a>", "<a>x</a>"},
        // Links that stay.
        {"<a href=http://example.org/a?b=1&amp;c=2>x</a>", "<a href=\"http://example.org/a?b=1&amp;c=2\">x</a>"},
        {"<a href='HTTPS://example.org/\"q'>x</a>", "<a href=\"HTTPS://example.org/&quot;q\">x</a>"},
        {"<a href=\"mailto:ann@example.org\">x</a>", "<a href=\"mailto:ann@example.org\">x</a>"},
        {"<a name=top href=\"#top\" target=_blank>x</a>", "<a name=\"top\" href=\"#top\">x</a>"},
        // Pictures: cid:, local drives and remote pictures stay; server paths and data: go.
        {"<img src=\"cid:part1@x\">", "<img src=\"cid:part1@x\">"},
        {"<img src=\"C:\\Prog\\om_data\\Attached\\a b.gif\">", "<img src=\"C:\\Prog\\om_data\\Attached\\a b.gif\">"},
        {"<img src=\"http://127.0.0.1:9/p.gif\" width=10>", "<img src=\"http://127.0.0.1:9/p.gif\" width=\"10\">"},
        {"<img src=\"\\\\server\\share\\p.gif\">", "<img>"},
        {"<img src=\"//server/p.gif\">", "<img>"},
        {"<img src=\"data:image/gif;base64,R0lGOD\">", "<img>"},
        {"<img src=\"javascript:x()\" dynsrc=a.avi lowsrc=http://x/y>", "<img>"},
        {"<table background=\"http://x.org/b.gif\"><tr><td background=\"cid:b\">t</td></tr></table>",
         "<table><tr><td background=\"cid:b\">t</td></tr></table>"},
        // Styles.
        {"<div style=\"color:red\">t</div>", "<div style=\"color:red\">t</div>"},
        {"<div style=\"width:expression(alert(1))\">t</div>", "<div>t</div>"},
        {"<div style=\"width:exp/**/ression(alert(1))\">t</div>", "<div>t</div>"},
        {"<div style=\"width:\\65 xpression(alert(1))\">t</div>", "<div>t</div>"},
        {"<div style=\"behavior:url(x.htc)\">t</div>", "<div>t</div>"},
        {"<div style=\"-moz-binding:url(http://x/x.xml#x)\">t</div>", "<div>t</div>"},
        {"<div style=\"background:url(http://127.0.0.1/b.gif)\">t</div>", "<div>t</div>"},
        {"<div style=\"background:u&#114;l(http://127.0.0.1/b.gif)\">t</div>", "<div>t</div>"},
        {"<div style=\"background:url('cid:bg')\">t</div>", "<div style=\"background:url('cid:bg')\">t</div>"},
        {"<style>@import 'http://x/s.css'; p{color:red}</style>t", "t"},
        {"<style>p{background:url(http://x/b.gif)}</style>t", "t"},
        {"<style type=text/css>p { color: red }</style>t", "<style type=\"text/css\">p { color: red }</style>t"},
        // Frames, objects, forms, meta refresh, base and link.
        {"a<iframe src=http://x/></iframe>b<frameset><frame src=http://x/></frameset>c", "abc"},
        {"a<object data=http://x/o><param name=a value=b>fallback</object>b", "ab"},
        {"a<applet code=A.class>x</applet>b<embed src=http://x/e.swf>c", "abc"},
        {"<form action=http://x/ method=post><input name=p value=v>Name<button>Go</button></form>",
         "NameGo"},
        {"<meta http-equiv=\"refresh\" content=\"0;url=http://x/\">t", "t"},
        // A page's own declaration of its set goes too: the builder puts the page's at the top.
        {"<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">t", "t"},
        {"<meta charset=\"utf-7\"><meta name=\"author\" content=\"Ann\">t", "<meta name=\"author\" content=\"Ann\">t"},
        // No "+" is left that a reading as UTF-7 could take for the start of markup.
        {"+ADw-script+AD4-alert(1)+ADw-/script+AD4- C++",
         "&#43;ADw-script&#43;AD4-alert(1)&#43;ADw-/script&#43;AD4- C&#43;&#43;"},
        {"<a href=\"http://x.org/?q=a+b\" title=\"+ADw-\">t</a>",
         "<a href=\"http://x.org/?q=a&#43;b\" title=\"&#43;ADw-\">t</a>"},
        {"<title>+ADw-</title><style>p+p{color:red}</style>", "<title>&#43;ADw-</title><style>p\\2B p{color:red}</style>"},
        {"<base href=\"http://x/\"><link rel=stylesheet href=http://x/s.css>t", "t"},
        {"<noscript><p title=\"</noscript><img src=x onerror=alert(1)>\"></noscript>t", "<img>\">t"},
        // Comments and declarations go; escaped text stays escaped; stray "<" is written escaped.
        {"a<!-- <script>x()</script> -->b<!--[if IE]><script>y()</script><![endif]-->c", "abc"},
        {"<!DOCTYPE html><?xml version=\"1.0\"?>t", "t"},
        {"&lt;script&gt;alert(1)&lt;/script&gt; &amp; &#60;b&#62;", "&lt;script&gt;alert(1)&lt;/script&gt; &amp; &#60;b&#62;"},
        {"1 < 2 and 3 > 2, a <= b", "1 &lt; 2 and 3 > 2, a &lt;= b"},
        {"<textarea rows=2 cols=5>x<script>y()</script></textarea>",
         "<textarea rows=\"2\" cols=\"5\">x&lt;script&gt;y()&lt;/script&gt;</textarea>"},
        {"<p title=\"a<b>c\">t</p>", "<p title=\"a&lt;b&gt;c\">t</p>"},
        {"<b>unclosed tag <i", "<b>unclosed tag "},
        {"<plaintext><script>x()</script>", "&lt;script&gt;x()&lt;/script&gt;"},
    };
    // EXPECT_EQ lets the loop go on after a mismatch, so one run reports every broken row, and the
    // input printed with it tells which row it was.
    for (const CleanCase& c : cases) EXPECT_EQ(SanitiseHtml(c.html), c.expected) << c.html;
}

// Whatever comes in, no script, handler, frame, object or remote reference but a picture's
// src comes out; and a second pass changes nothing.
TEST(SanitiseHtml, OutputIsInertAndStable) {
    // The strings up to the closing html tag have no commas between them, so the compiler joins
    // them into a single page. A comma slipped in would split it into several fixtures, each with
    // its own allowance of one remote address. The short fixtures after it try markup that could
    // reassemble itself: cutting the inner tag out of "<scr<script>ipt>" would leave a working
    // script tag behind.
    const char* fixtures[] = {
        "<html><head><script>document.title='hacked'</script><base href=http://127.0.0.1/>"
        "<link rel=stylesheet href=http://127.0.0.1/s.css><style>@import url(http://127.0.0.1/i.css);</style>"
        "<meta http-equiv=refresh content=\"0;url=http://127.0.0.1/r\"></head>"
        "<body onload=\"document.body.innerHTML='x'\" background=http://127.0.0.1/bg.gif>"
        "<svg><script>alert(1)</script><image href=http://127.0.0.1/s.png onload=alert(1) /></svg>"
        "<iframe src=http://127.0.0.1/f></iframe><object data=http://127.0.0.1/o></object>"
        "<embed src=http://127.0.0.1/e><applet code=x></applet>"
        "<form action=http://127.0.0.1/post><input type=image src=http://127.0.0.1/i.gif></form>"
        "<a href=\"&#x6A;avascript:document.title='x'\">a</a><a href=\"VBS&#x09;cript:x\">b</a>"
        "<div style=\"background:url(http://127.0.0.1/d.gif)\">c</div>"
        "<img src=\"http://127.0.0.1/remote.gif\">"
        "<video src=http://127.0.0.1/v.mp4 poster=http://127.0.0.1/p.gif></video>"
        "<audio src=http://127.0.0.1/a.mp3></audio><source src=http://127.0.0.1/s.mp4>"
        "<img srcset=\"http://127.0.0.1/set.gif 2x\"><input formaction=http://127.0.0.1/>"
        "<math><maction actiontype=statusline xlink:href=javascript:alert(1)>m</maction></math>"
        "</body></html>",
        "<<script>script>alert(1)<</script>/script>",
        "<scr<script>ipt>alert(1)</script>",
        "<img \"\"\"><script>alert(1)</script>\">",
        "<a/href=javascript:alert(1)>x</a><img/src/onerror=alert(1)>",
        "<div =onclick=alert(1)>x</div><p x=\"\" onclick=alert(1)>y</p>",
    };
    // No exact output is given for these fixtures, only properties that must hold for each, so a
    // new hostile sample can be added without working out its cleaned form.
    for (const char* f : fixtures) {
        std::string once = SanitiseHtml(f);
        // The needles below are in lower case and find heeds case, so the searches need this copy.
        // The second pass is still compared with the untouched first result.
        std::string lower = ansi::Lower(once);
        // Needles with a leading "<" match a live tag but not its escaped form, and having no
        // closing bracket they match tags with attributes too. The bare words, such as "refresh"
        // or "javascript", are barred anywhere in the output, so a fixture that has one in its
        // visible text would fail.
        for (const char* bad : {"<script", "javascript", "vbscript", "<iframe", "<object", "<embed", "<applet",
                                "<form", "<base", "<link", "refresh", "<svg", "<video", "<audio", "<source",
                                "srcset", "formaction", "xlink", "<input"})
            EXPECT_EQ(lower.find(bad), std::string::npos) << bad << " in " << once;
        for (size_t at = lower.find(" on"); at != std::string::npos; at = lower.find(" on", at + 1)) {
            // The search starts at the "o", not at the blank before it, which would otherwise be
            // the first hit. For " onclick=x" it stops at "=", for " on top" at the blank after
            // "on".
            size_t eq = lower.find_first_of("= >", at + 1);
            // The npos test has to come first: it cuts the condition short before lower[eq] is
            // read with an index outside the string.
            EXPECT_TRUE(eq == std::string::npos || lower[eq] != '=' || lower.find('<', at) < eq ||
                        lower.rfind('>', at) > lower.rfind('<', at))
                << "handler in " << once;
        }
        size_t remote = 0;
        for (size_t at = lower.find("127.0.0.1"); at != std::string::npos; at = lower.find("127.0.0.1", at + 1))
            ++remote;
        // An upper bound, since the short fixtures hold no such address and give 0. That a remote
        // picture really stays is checked by the exact rows of the first test.
        EXPECT_LE(remote, 1u) << once;  // the one <img src> picture
        // Catches double escaping above all: a "&lt;" turned into "&amp;lt;", or a "&#43;" whose
        // ampersand is escaped again, would show as a difference on the second pass.
        EXPECT_EQ(SanitiseHtml(once), once);
    }
}

}  // namespace
