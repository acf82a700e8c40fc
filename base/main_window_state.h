#pragma once
// What other windows read of the main window: the ids of its controls and its measures. The
// main window itself lives at the top (app/); the subsystems that paint into it or place their
// windows by it name it from here.
#include <windows.h>

// The main window's controls.
namespace MainId {
enum : int {
    Clock = 2001,
    AccountsGrid = 2005,
    Background = 2006,
    KnownGrid = 2008,
    MainGrid = 2009,
    Connected = 2012,
    Check = 2013,
    Delete = 2014,
    WhiteList = 2015,
    BlackList = 2016,
    Download = 2017,
    SplitView = 2020,
    UnknownView = 2021,
    KnownView = 2022,
    AllView = 2023,
    Calendar = 2024,
    ZoomIn = 2025,
    ZoomOut = 2026,
    Info = 2027,
    Exit = 2029,
    Inbox = 2030,
    Outbox = 2031,
    Sent = 2032,
    Log = 2033,
    NewMessage = 2034,
    View = 2035,
    Reply = 2036,
    Forward = 2037,
    Stationery = 2038,
    AddressBook = 2039,
    Preferences = 2040,
    Accounts = 2041,
    Colors = 2042,
    Watch = 2043,
    Run = 2044,
    Notes = 2045,
    StarLeft = 2048,
    StarRight = 2049,
    NotConnected = 2050,
    PhotoBox = 2056,
    DogPicture = 2057,
};
}  // namespace MainId

// The window's measures, read by the layouts of other windows: its size W x H (measured once it
// exists), the menu column's width W / 5 - 10, the upper third of the menu column
// (H - caption) / 3, the height of the menu button area, its position on the screen, and the
// screen's vertical resolution in dots per inch, measured when the window is built.
struct MainWindowGeometry {
    SIZE Size{};
    int MenuColumnWidth = 0;
    int Third = 0;
    int ButtonAreaHeight = 0;
    POINT Origin{};
    int ScreenDpiY = 96;
};
extern MainWindowGeometry MainGeometry;
