/*
 * Turns layout markup into a tree of controls and fills a window's settings on the way. Create
 * parses the bytes, reads fonts and then window attributes into the settings, and only then passes
 * the root's children to BuildElement, which recurses through nested elements and gets each
 * control from ControlMakers. The root element itself never becomes a control. Resource elements
 * and names that no maker accepts yield null and are skipped.
 */
#include "skin/core/UiDialogBuilder.h"

#include "skin/core/Markup.h"
#include "skin/core/UiChars.h"
#include "skin/core/UiNumbers.h"

namespace {

// The kit's own classes, by element name.
CControlUI* CreateKitControl(const wchar_t* name) {
    if (UiStrEqual(name, L"Control")) return new CControlUI;
    if (UiStrEqual(name, L"Container")) return new CContainerUI;
    if (UiStrEqual(name, L"VerticalLayout")) return new CVerticalLayoutUI;
    if (UiStrEqual(name, L"HorizontalLayout")) return new CHorizontalLayoutUI;
    if (UiStrEqual(name, L"Label")) return new CLabelUI;
    if (UiStrEqual(name, L"Button")) return new CButtonUI;
    if (UiStrEqual(name, L"ActiveX")) return new CActiveXUI;
    if (UiStrEqual(name, L"WebBrowser")) return new CWebBrowserUI;
    return nullptr;
}

// Who makes the controls of one build, asked in this order: the platform, the
// kit, the window's callback.
struct ControlMakers {
    UiControlFactory platform;
    IDialogBuilderCallback* callback;

    CControlUI* Make(const wchar_t* name) const {
        // The kit is asked only after the platform returns null, so a platform class replaces the
        // kit's class of the same name. The callback sees only names both have declined and cannot
        // replace a Button.
        if (platform) {
            if (CControlUI* c = platform(name)) return c;
        }
        if (CControlUI* c = CreateKitControl(name)) return c;
        return callback ? callback->CreateControl(name) : nullptr;
    }
};

bool IsResourceElement(const wchar_t* name) {
    return UiStrEqual(name, L"Font") || UiStrEqual(name, L"Image") || UiStrEqual(name, L"Default");
}

void AddFont(const CMarkupNode& node, UiWindowSettings& settings) {
    const wchar_t* face = node.GetAttributeValue(L"name");
    if (!face) return;  // a font without a name adds nothing
    UiFontSpec font;
    font.face = face;
    if (font.face.size() > 31) font.face.resize(31);
    if (const wchar_t* size = node.GetAttributeValue(L"size")) font.size = UiReadInt(size);
    font.bold = UiReadBool(node.GetAttributeValue(L"bold"));
    font.italic = UiReadBool(node.GetAttributeValue(L"italic"));
    font.underline = UiReadBool(node.GetAttributeValue(L"underline"));
    settings.fonts.push_back(font);
    // The index is that of the font just pushed and counts fonts already in the settings: a third
    // entry gives 3 - 1 = 2. If several fonts are marked default, the last one wins.
    if (UiReadBool(node.GetAttributeValue(L"default")))
        settings.defaultFont = static_cast<int>(settings.fonts.size()) - 1;
}

void ApplyWindowAttribute(const wchar_t* name, const wchar_t* value, UiWindowSettings& s) {
    if (UiStrEqual(name, L"size")) s.initSize = UiReadSize(value);
    else if (UiStrEqual(name, L"sizebox")) s.sizeBox = UiReadRect(value);
    else if (UiStrEqual(name, L"caption")) s.caption = UiReadRect(value);
    else if (UiStrEqual(name, L"roundcorner")) s.roundCorner = UiReadSize(value);
    else if (UiStrEqual(name, L"mininfo")) s.minInfo = UiReadSize(value);
    else if (UiStrEqual(name, L"bktrans")) s.alphaBackground = UiReadBool(value);
}

void ApplyAttributes(const CMarkupNode& node, CControlUI* control) {
    const int n = node.GetAttributeCount();
    for (int i = 0; i < n; ++i) control->SetAttribute(node.GetAttributeName(i), node.GetAttributeValue(i));
}

// Builds one element (and what it contains). Returns the control, already added
// to `parent` when there is one, or null when the element is skipped.
CControlUI* BuildElement(const CMarkupNode& node, CContainerUI* parent, const ControlMakers& makers) {
    const wchar_t* name = node.GetName();
    // Tested before the makers, so the callback is never asked for these names, at any depth.
    if (IsResourceElement(name)) return nullptr;
    CControlUI* control = makers.Make(name);
    if (!control) return nullptr;  // unknown: skipped with everything inside it
    // The object's type decides, not the element name, so a platform or callback class derived
    // from CContainerUI receives children too.
    CContainerUI* container = dynamic_cast<CContainerUI*>(control);
    for (CMarkupNode child = node.GetChild(); child.IsValid(); child = child.GetSibling()) {
        if (container) {
            BuildElement(child, container, makers);
        } else {
            // With no parent the return value is the only handle on the child, so it is freed
            // here; deleting the null of a skipped element does nothing.
            delete BuildElement(child, nullptr, makers);  // a plain control holds no children
        }
    }
    // Attributes come last, when the control already has its children and sits in its parent.
    if (parent) parent->Add(control);
    ApplyAttributes(node, control);
    return control;
}

}  // namespace

CControlUI* CDialogBuilder::Create(const uint8_t* bytes, size_t size, CUiWindowCore* core,
                                   IDialogBuilderCallback* callback) {
    m_error.clear();
    CMarkup xml;
    if (!bytes || size == 0 || !xml.LoadFromMem(bytes, size)) {
        m_error = L"layout is not well formed: " + xml.GetLastErrorMessage();
        return nullptr;
    }
    CMarkupNode root = xml.GetRoot();
    UiWindowSettings scratch;
    // Without a core the settings go to a local that is dropped on return, so the steps below need
    // no null checks.
    UiWindowSettings& settings = core ? core->Settings() : scratch;

    // A separate pass, so every font directly under the root is registered before any control is
    // built, even one written after the controls.
    for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        if (UiStrEqual(node.GetName(), L"Font")) AddFont(node, settings);
    }
    if (UiStrEqual(root.GetName(), L"Window")) {
        for (int i = 0; i < root.GetAttributeCount(); ++i)
            ApplyWindowAttribute(root.GetAttributeName(i), root.GetAttributeValue(i), settings);
    }

    const ControlMakers makers{m_platform, callback};
    CControlUI* tree = nullptr;
    for (CMarkupNode node = root.GetChild(); node.IsValid(); node = node.GetSibling()) {
        CControlUI* control = BuildElement(node, nullptr, makers);
        if (!control) continue;
        // For Font, VerticalLayout, Label under the root, the Font gives null, the VerticalLayout
        // becomes the tree, and the Label is built in full and then deleted.
        if (!tree) tree = control;
        else delete control;  // only the first control under the root is the tree
    }
    if (!tree) m_error = L"layout has no control";
    return tree;
}
