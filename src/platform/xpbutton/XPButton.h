#pragma once
// The system's own push button. It draws itself completely (face, shaded or
// gradient fill, rings that change with the state, caption, picture), gives
// its window a shaped outline, tracks the mouse entering and leaving it, acts
// on the space bar, on Enter while it has the focus and on its access key
// (which gives it the focus first, as a click does), and keeps its settings
// in the hosting window's design data.
//
// Colours are 0x00BBGGRR values; a value with the high bit set is a system
// colour by index (Colors.h). Hosts use the Click signal; QAbstractButton's
// click() and clicked() go the same way.
#include <QAbstractButton>
#include <QIcon>
#include <QImage>
#include <QPixmap>
#include <QVariantMap>

#include "XPButtonPainter.h"

class QSettings;
class QTimer;

class XPButton : public QAbstractButton {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ caption WRITE setCaption)
    Q_PROPERTY(int CaptionAlign READ captionAlign WRITE setCaptionAlign)
    Q_PROPERTY(int CaptionStyle READ captionStyle WRITE setCaptionStyle)
    Q_PROPERTY(int ButtonShape READ buttonShape WRITE setButtonShape)
    Q_PROPERTY(int PictureAlign READ pictureAlign WRITE setPictureAlign)
    Q_PROPERTY(bool Enabled READ isEnabled WRITE setEnabled)
    Q_PROPERTY(bool ShowFocusRect READ showFocusRect WRITE setShowFocusRect)
    Q_PROPERTY(int PictureSize READ pictureSize WRITE setPictureSize)
    Q_PROPERTY(int MousePointer READ mousePointer WRITE setMousePointer)
    Q_PROPERTY(uint ForeColor READ foreColor WRITE setForeColor)
    Q_PROPERTY(uint BackColor READ backColor WRITE setBackColor)
    Q_PROPERTY(uint GradientColor READ gradientColor WRITE setGradientColor)
    Q_PROPERTY(uint GotFocusBorderColor READ gotFocusBorderColor WRITE setGotFocusBorderColor)
    Q_PROPERTY(uint HoverBorderColor READ hoverBorderColor WRITE setHoverBorderColor)
    Q_PROPERTY(int GradientMode READ gradientMode WRITE setGradientMode)
    Q_PROPERTY(bool ResetDefaultColors READ resetDefaultColors WRITE setResetDefaultColors)
    Q_PROPERTY(int HoverColorLocks READ hoverColorLocks WRITE setHoverColorLocks)
    Q_PROPERTY(uint HoverForeColor READ hoverForeColor WRITE setHoverForeColor)
    Q_PROPERTY(uint HoverBackColor READ hoverBackColor WRITE setHoverBackColor)

public:
    // Mouse buttons and shift states as the events report them.
    enum MouseButtonCode { LeftButton = 1, RightButton = 2, MiddleButton = 4 };
    enum ShiftCode { ShiftMask = 1, CtrlMask = 2, AltMask = 4 };
    // Hover colour locks: which hover colours were fixed by the user.
    enum HoverLock { HoverBackLocked = 1, HoverForeLocked = 2 };

    // A new instance: its caption is its object name.
    explicit XPButton(QWidget* parent = nullptr);
    XPButton(const QString& name, QWidget* parent);
    ~XPButton() override;

    QString caption() const { return m_look.caption; }
    void setCaption(const QString& caption);
    // The character after the last single "&" of the captions set so far.
    QChar accessKey() const { return m_accessKey; }
    static QChar findAccessKey(const QString& caption);

    int captionAlign() const { return m_look.captionAlign; }
    void setCaptionAlign(int align);
    int captionStyle() const { return m_look.captionStyle; }
    void setCaptionStyle(int style);
    int buttonShape() const { return m_look.shape; }
    void setButtonShape(int shape);

    // The picture: a bitmap (its top-left colour is transparent) or an icon.
    // A picture with its own transparency is kept as an icon.
    bool hasPicture() const;
    QVariant picture() const; // QImage, QIcon or nothing
    void setPicture(const QImage& bitmap);
    void setPicture(const QIcon& icon);
    void clearPicture();
    bool loadPicture(const QString& fileName);

    int pictureAlign() const { return m_look.pictureAlign; }
    void setPictureAlign(int align);
    bool showFocusRect() const { return m_look.showFocusRect; }
    void setShowFocusRect(bool show);
    int pictureSize() const { return m_look.pictureSize; }
    void setPictureSize(int size);
    int mousePointer() const { return m_mousePointer; }
    void setMousePointer(int pointer);
    QPixmap mouseIcon() const { return m_mouseIcon; }
    void setMouseIcon(const QPixmap& icon);
    // Only .ico and .cur files are taken.
    bool setMouseIconFile(const QString& fileName);

    quint32 foreColor() const { return m_look.foreColor; }
    void setForeColor(quint32 color);
    quint32 backColor() const { return m_look.backColor; }
    void setBackColor(quint32 color);
    quint32 gradientColor() const { return m_look.gradientColor; }
    void setGradientColor(quint32 color);
    quint32 gotFocusBorderColor() const { return m_look.gotFocusBorderColor; }
    void setGotFocusBorderColor(quint32 color);
    quint32 hoverBorderColor() const { return m_look.hoverBorderColor; }
    void setHoverBorderColor(quint32 color);
    int gradientMode() const { return m_look.gradientMode; }
    void setGradientMode(int mode);
    bool resetDefaultColors() const { return false; }
    void setResetDefaultColors(bool reset);
    int hoverColorLocks() const { return m_hoverLocks; }
    void setHoverColorLocks(int locks);
    quint32 hoverForeColor() const { return m_look.hoverForeColor; }
    void setHoverForeColor(quint32 color);
    quint32 hoverBackColor() const { return m_look.hoverBackColor; }
    void setHoverBackColor(quint32 color);

    // The back buffer the button draws into, and the window it shows in.
    const QImage& hDC() const { return m_painter.backBuffer(); }
    WId hwnd() const { return effectiveWinId(); }

    // Clears the delayed flag and redraws.
    void Refresh();
    // true: no redraws until called with false, which redraws.
    void DelayDrawing(bool delay);

    // The window's default button (Enter) and cancel button (Esc).
    bool isDefault() const { return m_default; }
    void setDefault(bool on);
    bool isCancel() const { return m_cancel; }
    void setCancel(bool on);
    // Design mode: refusals are explained with a message and the default
    // colours can be restored.
    bool designMode() const { return m_designMode; }
    void setDesignMode(bool on) { m_designMode = on; }

    // The window's design data: keys matched without regard to case; a
    // missing key takes its read default; a value equal to its write default
    // is not written.
    void readProperties(const QVariantMap& data);
    QVariantMap writeProperties() const;
    void readProperties(QSettings& settings);
    void writeProperties(QSettings& settings) const;

    // Drawing state, for the window that hosts the button and for tests.
    bool isPressedLook() const { return m_pressed && m_hover; }
    bool isHovered() const { return m_hover; }
    bool isDefaultLook() const { return m_defaultLook; }
    QRect captionRect() const { return m_painter.captionRect(); }
    QRect pictureRect() const { return m_painter.pictureRect(); }

    QSize sizeHint() const override;

signals:
    void MouseDown(int button, int shift, float x, float y);
    void MouseUp(int button, int shift, float x, float y);
    void MouseMove(int button, int shift, float x, float y);
    void KeyDown(int keyCode, int shift);
    void KeyPress(int keyAscii);
    void KeyUp(int keyCode, int shift);
    void Click();
    void DoubleClick(int button);
    void MouseEnter();
    void MouseLeave();

protected:
    bool event(QEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    bool hitButton(const QPoint& pos) const override;

private:
    void init(const QString& name);
    void hoverTick();
    bool isUnderCursor(const QPoint& globalPos) const;
    void raiseClick();
    void redraw();
    void render();
    void reshape();
    void applyButtonShape();
    void relayout(bool newCopy);
    void refreshFont();
    void refreshColors();
    void setHoverColor(quint32& hover, quint32 plain, int lock, quint32 color);
    void applyCursor();
    void applyAccessKey();
    void updateDefaultLook();
    bool ambientDisplayAsDefault() const;
    quint32 ambientBackColor() const;
    void designMessage(const QString& text, const QString& title = QString()) const;

    XPButtonLook m_look;
    XPButtonPainter m_painter;
    QImage m_bitmap;
    QIcon m_icon;

    bool m_defaultLook = false;
    bool m_pressed = false;
    bool m_hover = false;
    bool m_hoverTracking = false;
    bool m_delayed = false;
    bool m_shapeStale = true;
    bool m_layoutStale = true;
    bool m_newCopy = false;
    bool m_renderStale = true;
    bool m_inReshape = false;
    int m_lastButton = 0;
    int m_hoverLocks = 0;
    int m_mousePointer = 0;
    QPixmap m_mouseIcon;
    QChar m_accessKey;
    bool m_default = false;
    bool m_cancel = false;
    bool m_designMode = false;
    int m_returnId = 0;
    int m_enterId = 0;
    int m_escapeId = 0;
    QMetaObject::Connection m_focusWatch;
    QTimer* m_hoverTimer = nullptr;
};
