// The animation tools game code works through: the load set (player, image list and file data of one
// loaded animation), loading by path, playback switches, and the part queries (show or hide parts by
// name, find a part's node, tint all parts, attach a background scroll control), each a small visitor
// run over the player's part states. Main thread only.
#pragma once

#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "ssplayer/SSPlayer.h"

class CBGParamCtrl;

class CSSUtil {
public:
    // One loaded animation, passed by value. Only Release frees what it holds, and each set is released
    // once through one of its copies; a copy handed out by CSSCache2::Regist is never released.
    struct tLoadSet {
        // Retained by the set, or null.
        SSPlayer* mpPlayer = nullptr;
        // Retained by the set, or null.
        SSImageList* mpImageList = nullptr;
        // Shared with the players over it; null when the set holds no file of its own.
        SSAnimationDataPtr mpData;

        // Terminates the player, removes it from its parent with cleanup and releases it; releases the
        // list; drops the data; clears all three.
        void Release();
        // The list's texture of that name; null without a list.
        eng::Texture2D* GetTexture(const char* name) const;
        // Starts or stops the player's per-frame update.
        void enableUpdate(bool enable);
        // The player's frame (truncated) is beyond `frame`.
        bool IsFrameOver(int frame) const;
        void Show(bool show);
        // The player's step.
        void Speed(float speed);
        // Position at the last frame, applied at once.
        void SetFinishFrame();
        // When the visibility changes: sets it and starts or stops the update to match.
        void ShowAndUpdate(bool show);
        // The player's visible-only update flag.
        void UnionVisibleUpdate(bool on);
        eng::Node* Find(const char* name) const;
        // The named part's node position in its parent's space, and in world space; zero without a player
        // or part.
        eng::Point PositionL(const char* name) const;
        eng::Point PositionW(const char* name) const;
        CBGParamCtrl* SetSSScroll(const char* backgroundId);
    };

    CSSUtil() = delete;

    // Loads `path` (split at its last "/" into directory and file); the images come from the directory,
    // or from directory + `subdirectory` + "/" when one is given. With `createPlayer`: data, image list
    // and a player with loop 0 of the given sprite kind; without: the data only. A refused name (empty,
    // absolute, 256 bytes or longer, with a ".." part or a backslash) or a file that is missing or refused
    // gives an empty set, logged.
    static tLoadSet Load(const char* path, const char* subdirectory, bool createPlayer, bool blendSprites);
    // The same without any player: the data, and the image list with `createList`.
    static tLoadSet LoadData(const char* path, const char* subdirectory, bool createList, bool blendSprites);
    // A new set holding only a new player (loop 0) over the data and list of `set`; empty without data.
    static tLoadSet Load(const tLoadSet& set, bool blendSprites);

    // Playback; each does nothing for a null player.
    // Step 1.0 or 0.0.
    static void Step(SSPlayer* player, bool play);
    // Step 1.0, loop count cleared, endless (loop) or once, from frame 0.
    static void Start(SSPlayer* player, bool loop);
    // The target set's player plays the source set's data with the target's image list (engine sprites).
    static void Start(const tLoadSet& target, const tLoadSet& source, bool loop);
    static void Loop(SSPlayer* player, bool loop);
    static void Show(SSPlayer* player, bool show);

    // Part queries; each does nothing for a null player. A part counts only while its node still shows
    // it (the node's tag is the part number). `names` lists end with a null entry.
    // The listed parts get `show`; the others are untouched.
    static void Show(SSPlayer* player, bool show, const char* const* names);
    // Listed parts get `show`, all others the opposite (a null list: every part the opposite).
    static void ShowEqual(SSPlayer* player, bool show, const char* const* names);
    // In part-number order, from the part named `first` up to the part named `end` (exclusive; null: to
    // the last part) every part gets `show`.
    static void ShowRange(SSPlayer* player, bool show, const char* first, const char* end);
    // The node of the part named `name`, or null.
    static eng::Node* Find(SSPlayer* player, const char* name);
    static void SetAllColor(SSPlayer* player, const eng::Color3B& color, uint8_t opacity);
    // Attaches a scroll control for the background (owned by the player from then on, replacing any
    // earlier one) with every part name registered in part-number order; null, attaching nothing, when
    // the background has no scroll record.
    static CBGParamCtrl* SetSSScroll(SSPlayer* player, const char* backgroundId);
};

// Bases of the part queries: a null-terminated list of names with a show flag, or one name.
class CQueryBaseNameList : public SSPlayer::CPartStateVisit {
public:
    CQueryBaseNameList(const char* const* names, bool show) : mNames(names), mShow(show) {}

protected:
    bool IsListed(const char* name) const;

    const char* const* mNames;
    bool mShow;
};

class CQueryShow : public CQueryBaseNameList {
public:
    using CQueryBaseNameList::CQueryBaseNameList;
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;
};

class CQueryShowEqual : public CQueryBaseNameList {
public:
    using CQueryBaseNameList::CQueryBaseNameList;
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;
};

class CQueryBaseName : public SSPlayer::CPartStateVisit {
public:
    explicit CQueryBaseName(const char* name) : mName(name) {}

protected:
    bool IsName(const char* name) const;

    const char* mName;
};

class CQueryShowRange : public CQueryBaseName {
public:
    // Range states while visiting.
    enum eRange { kBefore = 0, kInside = 1, kAfter = 2 };

    CQueryShowRange(const char* first, const char* end, bool show)
        : CQueryBaseName(first), mShow(show), mEnd(end) {}
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;

private:
    bool mShow;
    const char* mEnd;
    int mRange = kBefore;
};

class CQueryFind : public CQueryBaseName {
public:
    using CQueryBaseName::CQueryBaseName;
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;
    eng::Node* GetFound() const { return mFound; }

private:
    eng::Node* mFound = nullptr;
};

class CQueryAllColor : public CQueryBaseName {
public:
    CQueryAllColor(const eng::Color3B& color, uint8_t opacity)
        : CQueryBaseName(nullptr), mColor(color), mOpacity(opacity) {}
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;

private:
    eng::Color3B mColor;
    uint8_t mOpacity;
};

class CQuerySetSSScroll : public CQueryBaseName {
public:
    explicit CQuerySetSSScroll(CBGParamCtrl* control) : CQueryBaseName(nullptr), mControl(control) {}
    void execute(int partNumber, const char* partName, SSPlayer::PartState& state) override;

private:
    CBGParamCtrl* mControl;
};
