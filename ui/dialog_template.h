#pragma once
// A dialog as a resource describes it: its size and caption, and a table of controls, each
// with its numeric id, its kind and its place in pixels. The window layer builds the
// widgets from the table; the program reaches them by id.
#include <span>

struct MenuTemplate;
class QWidget;

enum class ControlKind {
    Static,        // a text
    GroupBox,      // a framed title
    Frame,         // an invisible static that marks an area
    Edit,          // one line of typed text
    NumberEdit,    // one line that takes typed digits only (CDigitsEdit)
    ReadOnlyEdit,  // one line shown, not typed
    MultiLineEdit, // lines shown, not typed
    PushButton,
    RadioButton,   // the radio buttons of one dialog form one group unless kRadioGroup starts another; the
                   // program's checks touch one alone
    ListBox,       // one selection at most
    DropDownList,  // a list that drops down, each entry with its item data
    SpinButton,    // up and down arrows for the control just before it in the table
    ProgressBar,   // a bar from 0 to 100 until the program sets another range
    CheckBox,      // checked and unchecked by a click, which also gives its command
    ComboBox,      // a typed text with a list that drops down
    ReportList,    // rows of columns with a header (the program adds the columns)
    TabControl,    // tabs that carry pages (CTabControl)
    HorizontalScrollBar, // a scroll bar lying across
    VerticalScrollBar,   // a scroll bar standing upright
    IpAddress,     // four number fields of an IPv4 address (CIpAddressCtrl)
    DatePicker,    // a calendar date, "yyyy/MM/dd" (QDateEdit)
    TimePicker,    // a time of day to the second, "HH:mm:ss" (QTimeEdit)
};

// Styles of a radio button.
enum RadioStyle : unsigned {
    kRadioGroup = 0x1, // starts a group: a click unchecks only the radio buttons of its own group
};

// Styles of a spin button.
enum SpinStyle : unsigned {
    kSpinSetBuddyInt = 0x1, // the arrows change the number in the buddy themselves
    kSpinWrap = 0x2,        // a step past one end of the range goes to the other end
};

struct ControlTemplate {
    int id;
    ControlKind kind;
    int x, y, width, height;
    const char* text = "";
    unsigned style = 0;
    // A tab control of the program's own class (derived from CTabControl), made in its place.
    QWidget* (*create)(QWidget* parent) = nullptr;
};

struct DialogTemplate {
    int id;
    int width, height;
    const char* caption;
    std::span<const ControlTemplate> controls;
    bool child = false;                 // a page inside another window
    const MenuTemplate* menu = nullptr; // the dialog's menu bar
};
