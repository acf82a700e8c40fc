#include "cards/page_scrollbar_preview.h"

#include "toolkit/color_text.h"

std::string PageScrollbarPreviewText(int quickFace, int quickBase) {
    const std::string lines[] = {
        "<html><head>",
        "<meta http-equiv=\"Content-Type\" content=\"text/html; charset=iso-8859-1\">",
        "<STYLE TYPE=\"text/css\"> body {",
        "SCROLLBAR-FACE-COLOR:#" + ColorToHex(static_cast<uint32_t>(quickFace)) + ";",
        "SCROLLBAR-BASE-COLOR:#" + ColorToHex(static_cast<uint32_t>(quickBase)) + "}</STYLE>",
        "</head>",
        "<body scroll=\"yes\" style=\"margin-left:0px; margin-top:0px\">",
        "<br><span style=\"font-family:Trebuchet MS;  font-size:16pt;  color:#C0C0C0;  font-weight:bold; "
        "font-style:italic; text-align:Center; width:100%\">QUICK...</span><br><br><br><br><br>",
        "</BODY>",
        "</HTML>",
    };
    std::string out;
    for (const std::string& line : lines) out.append(line).append("\r\n");
    return out;
}
