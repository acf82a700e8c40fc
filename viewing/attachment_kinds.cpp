/*
 * Decides from file names alone how an attachment is opened and under what name a file may be
 * written. RoadOfAttachment compares the last four characters first and falls back on
 * IsViewerType, which searches one of two dotted extension lists. FreeCopyName and SafeMemberName
 * both use an empty string to say that no usable name exists, so callers must test for it.
 */
#include "viewing/attachment_kinds.h"

#include "text/text_util.h"

// The adjacent literals join into one string. Each extension needs a dot on both sides, including
// across the line ends and at the very end, because IsViewerType searches for ".EXT." as a whole.
const char* const ViewerTypes =
    ".HTM.TUB.PSP.PSPIMAGE.PSPBRUSH.ANI.B3D.BMP.DIB.CAM.CLP.CRW.CUR.DCM.ACR.DCX.DJVU.IW44.ECW."
    "EMF.EPS.FPX.FSH.G3.GIF.ICL.ICO.ICS.IDS.IFF.LBM.IMG.JP2.JPC.J2K.JPG.JPEG"
    ".JPE.KDC.LDF.LWF.MNG.JNG.NLM.NOL.NGG.GSM.PBM.PCD.PCX.PGM.PNG.PPM.PSD"
    ".RAS.SUN.RAW.RLE.SFF.SFW.SGI.RGB.SID.SWF.TGA.TIF.TIFF.WBMP.WMF.XBM.XPM"
    ".TTF.ASF.AVI.MPG.MPE.MPEG.MOV.WMV.AIF.MID.MED.MP3.RA.SND.AU.WAV.WMA.";

// Lacks .HTM, .TUB, .PSPIMAGE and .PSPBRUSH of the list above, so with a viewer set "page.htm"
// goes to the viewer from the preview but to Explorer from the attached-message window.
const char* const AttachedViewerTypes =
    ".ANI.B3D.BMP.DIB.CAM.CLP.CRW.CUR.DCM.ACR.DCX.DJVU.IW44.ECW.EMF.EPS.FPX.FSH.G3.GIF.ICL.ICO.ICS.IDS.IFF.LBM.IMG."
    "JP2.JPC.J2K.JPG.JPEG.JPE.KDC.LDF.LWF.MNG.JNG.NLM.NOL.NGG.GSM.PBM.PCD.PCX.PGM.PNG.PPM.PSD.PSP.RAS.SUN.RAW.RLE."
    "SFF.SFW.SGI.RGB"
    ".SID.SWF.TGA.TIF.TIFF.WBMP.WMF.XBM.XPM.TTF.ASF.AVI.MPG.MPE.MPEG.MOV.WMV.AIF.MID.MED.MP3.RA.SND.AU.WAV.WMA.";

bool IsViewerType(std::string_view name, std::string_view types, bool viewerProgramSet) {
    if (!viewerProgramSet) return false;
    const size_t dot = name.find_last_of('.');
    if (dot == std::string_view::npos) return false;
    // "photo.jpg" gives ".JPG.", which is in the list. The closing dot prevents partial hits:
    // "x.jp" gives ".JP.", which does not match inside ".JPG.".
    const std::string ext = ansi::Upper(name.substr(dot)) + ".";
    if (ext.size() < 3) return false;  // a name ending in "." has no extension
    return types.find(ext) != std::string_view::npos;
}

AttachmentRoad RoadOfAttachment(std::string_view name, bool viewerProgramSet, bool inAttachedWindow) {
    // A name shorter than four characters is compared whole and so matches none of the endings.
    // "Letter.OMF" gives ".omf": a letter page in the preview, Explorer in the attached-message
    // window.
    const std::string last4 = ansi::Lower(name.size() >= 4 ? name.substr(name.size() - 4) : name);
    if (!inAttachedWindow) {
        if (last4 == ".omf" || last4 == ".imf") return AttachmentRoad::LetterPage;
        if (last4 == ".imw") return AttachmentRoad::LetterSound;
        if (last4 == ".cab" || last4 == ".imn" || last4 == ".imi") return AttachmentRoad::PackageFolder;
    }
    if (last4 == ".eml") return AttachmentRoad::Message;
    if (last4 == ".mht") return AttachmentRoad::WebArchive;
    if (IsViewerType(name, inAttachedWindow ? AttachedViewerTypes : ViewerTypes, viewerProgramSet))
        return AttachmentRoad::Viewer;
    return AttachmentRoad::Explore;
}

std::string FreeCopyName(const std::string& name, const std::function<bool(const std::string&)>& taken) {
    if (!taken(name)) return name;
    // Splits at the first dot, so a double extension stays together: "a.tar.gz" becomes
    // "a[2].tar.gz".
    const size_t dot = name.find('.');
    const std::string stem = dot == std::string::npos ? name : name.substr(0, dot);
    const std::string rest = dot == std::string::npos ? "" : name.substr(dot);
    for (int n = 2; n < 10000; ++n) {
        std::string candidate = stem + "[" + std::to_string(n) + "]" + rest;
        if (!taken(candidate)) return candidate;
    }
    return "";
}

namespace {

bool IsDeviceName(std::string_view name) {
    // Windows reads the part before the first "." (blanks at its end ignored) as the device.
    std::string stem(name.substr(0, name.find('.')));
    while (!stem.empty() && stem.back() == ' ') stem.pop_back();
    // "con .txt" arrives here as "con" and becomes "CON", so case and the blank before the dot
    // make no difference.
    stem = ansi::Upper(stem);
    static const char* const kDevices[] = {"CON", "PRN", "AUX", "NUL", "CONIN$", "CONOUT$", "CLOCK$"};
    for (const char* d : kDevices)
        if (stem == d) return true;
    if (stem.size() == 4 && (stem.compare(0, 3, "COM") == 0 || stem.compare(0, 3, "LPT") == 0)) {
        const char c = stem[3];
        // The three byte values are superscript 1, 2 and 3 in the Western code page, which Windows
        // also accepts as port digits. "COM10" has five characters and is an ordinary name.
        return (c >= '0' && c <= '9') || c == '\xB9' || c == '\xB2' || c == '\xB3';
    }
    return false;
}

}  // namespace

std::string SafeMemberName(std::string_view member) {
    // Directory parts are dropped rather than refused: "..\..\a.txt" becomes "a.txt", so a member
    // cannot choose its folder.
    const size_t cut = member.find_last_of("\\/:");
    std::string name(cut == std::string_view::npos ? member : member.substr(cut + 1));
    name = ansi::Trim(name);
    while (!name.empty() && (name.back() == '.' || name.back() == ' ')) name.pop_back();
    // "." and ".." have lost their dots by now and end here as empty names.
    if (name.empty()) return "";
    for (unsigned char c : name)
        if (c < 0x20 || c == '<' || c == '>' || c == '"' || c == '|' || c == '?' || c == '*') return "";
    // Tested last, on the trimmed name, so that "dir\aux.txt" is recognised as well.
    if (IsDeviceName(name)) return "";
    return name;
}

std::string Quoted(const std::string& path) { return "\"" + path + "\""; }
