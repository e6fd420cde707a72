// DialogLayer: the engine's message boxes and questions, drawn in the frame over the running
// scene as nodes of the Director's overlay, so that frames, actions and sounds go on while one
// is open.
//
//     RefPtr<DialogLayer> dialogs(DialogLayer::create(systemDialog));
//     dialogs->install();     // MessageBox's presenter and the Director's overlay
//     ...
//     if (key is Return or Escape) dialogs->keyPressed(...);  // before the back key
//     ...
//     dialogs->uninstall();
//
// The box on screen is MessageBox::front(): a dimmed backdrop over the visible area, a panel
// with the title, the text wrapped to the panel and one button (a message) or two (a question,
// its yes button first). The first box waits until the running scene has drawn a frame of its
// own, so nothing is asked over a black window. While a box is on screen every touch goes to
// it (touches already down are cancelled) and a tap on a button answers it; Return picks the
// first button, Escape the last. A box whose text cannot be drawn (no font opens) goes to the
// system dialog given to create(), where there is one. Its panel and buttons are drawn by the
// layer itself, from no resource of the game, so a box shows even where the game's pictures
// are missing.
//
// Sessions: what the player chooses is recorded by MessageBox (answerFromPlayer); in a replay
// the box is drawn and takes the touches as it did, and the log answers it.
#pragma once

#include <functional>
#include <optional>
#include <vector>

#include "engine/scene/Layer.h"
#include "engine/services/MessageBox.h"

namespace engine {

class DialogLayer : public Layer {
public:
    // Shows a box the platform's way and returns when it is closed: true for the first
    // button; nullopt when it cannot show one either.
    using SystemDialog = std::function<std::optional<bool>(const MessageBox::Box&)>;
    enum class Key { Return, Escape };

    // Autoreleased.
    static DialogLayer* create(SystemDialog systemDialog = {});

    // Becomes MessageBox's presenter and the Director's overlay; uninstall() undoes both (the
    // boxes still open stay in MessageBox's queue).
    void install();
    void uninstall();

    // Whether a box is on screen now.
    bool isShowing() const { return !buttons_.empty(); }
    // The buttons of the box on screen, in design points, first button first.
    std::vector<Rect> buttonRects() const;
    // Return and Escape while a box is on screen: true when the box took the key (the key
    // then goes nowhere else).
    bool keyPressed(Key key);

    void visit(Renderer* renderer, const AffineTransform& parentToWorld) override;
    bool ccTouchBegan(Touch* touch) override;
    void ccTouchMoved(Touch* touch) override;
    void ccTouchEnded(Touch* touch) override;
    void ccTouchCancelled(Touch* touch) override;

private:
    DialogLayer() = default;
    // Puts the front box on screen (or takes the last one off) once the scene has drawn a
    // frame; a box that cannot be drawn goes to the system dialog.
    void refresh();
    // The nodes of one box; false when its text cannot be drawn.
    bool build(const MessageBox::Box& box);
    int buttonAt(Vec2 point) const;
    void press(int button);
    void choose(int button);

    SystemDialog systemDialog_;
    bool stale_ = true;
    std::vector<Node*> buttons_;  // children, first button first
    int pressed_ = -1;
};

}  // namespace engine
