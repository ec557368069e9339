#!/usr/bin/env python3
"""Writes the part layouts (.spr) and poses (.mot) of the jointed figures whose part trees
are fixed by the game code. Run it from this folder after changing a figure; the files it
writes are the sources listed in ../manifest.txt.

A figure is a list of parts: (name, parent, width, height, pivot, attach, depth step, hit).
`attach` is where the part's pivot sits in the figure, from the figure origin (the
object's position); a child's attach point lies at the joint with its parent. Texture cells are packed in rows on the figure's sheet in part order.
Poses give each part's target angle (4096 per turn); unlisted parts stay at 0.
"""
import os

CRLF = "\r\n"


def pack(parts, sheet=512):
    x = y = row = 0
    cells = []
    for p in parts:
        w, h = p[2], p[3]
        if x + w > sheet:
            x, y, row = 0, y + row, 0
        cells.append((x, y, x + w, y + h))
        x += w
        row = max(row, h)
    assert y + row <= sheet, "figure sheet overflow"
    return cells


def spr_text(parts):
    cells = pack(parts)
    pos = []
    assert all(p[1] < i for i, p in enumerate(parts)), "parents come first"
    lines = [str(len(parts)), "figure"]
    for i, (name, parent, w, h, pivot, attach, depth, hit) in enumerate(parts):
        pos.append(attach)
        x1, y1, x2, y2 = cells[i]
        if hit:  # from the top right, clockwise on screen; corner 1 x differs from corner 4 x
            m = 2
            corners = [w - m, m, w - m, h - m, m, h - m, m, m]
        else:
            corners = [0] * 8
        lines += [name, str(parent), str(x1), str(y1), str(x2), str(y2)]
        lines += [str(c) for c in corners]
        lines += [str(pivot[0]), str(pivot[1]), str(pos[i][0]), str(pos[i][1]), "0", str(depth)]
    return CRLF.join(lines) + CRLF


def mot_text(parts, poses):
    lines = ["motion", str(len(poses))]
    for name, speed, angles, modes in poses:
        lines += [str(len(parts)), name]
        for i, p in enumerate(parts):
            lines += [p[0], "0", "0", str(angles.get(i, 0) % 4096), str(speed), str(modes.get(i, 0))]
    return CRLF.join(lines) + CRLF


def write(name, text):
    with open(os.path.join(os.path.dirname(os.path.abspath(__file__)), name), "w", newline="") as f:
        f.write(text)


# --- Stage-2 boss: 21 parts. 1 eye (weak point), 2 crest, 3 gun arm, 8 launcher, 11 claw
# (the captured ally hangs here), 12 blade.
BOSS2 = [
    ("body", -1, 160, 112, (80, 56), (0, 0), 0, True),
    ("eye", 0, 40, 40, (20, 20), (-40, -10), -2, True),
    ("crest", 0, 64, 40, (32, 36), (-10, -52), -1, True),
    ("gun arm", 0, 96, 28, (10, 14), (-50, 30), -3, True),
    ("gun barrel", 3, 72, 16, (4, 8), (-80, 40), -4, False),
    ("upper wing", 0, 120, 40, (110, 20), (30, -40), 2, True),
    ("lower wing", 5, 100, 32, (92, 16), (60, -60), 3, False),
    ("wing tip", 6, 64, 24, (58, 12), (84, -70), 4, False),
    ("launcher", 0, 56, 48, (28, 24), (20, -40), -1, True),
    ("claw upper", 0, 80, 28, (8, 14), (10, 40), -2, False),
    ("claw lower", 9, 72, 24, (6, 12), (-60, 70), -3, False),
    ("claw", 10, 56, 56, (8, 28), (-110, 80), -4, True),
    ("blade", 0, 128, 24, (120, 12), (-70, 10), -5, True),
    ("tail 1", 0, 72, 40, (4, 20), (70, 10), 1, True),
    ("tail 2", 13, 64, 32, (4, 16), (136, 14), 2, False),
    ("tail 3", 14, 56, 24, (4, 12), (196, 18), 3, False),
    ("top fin", 0, 48, 56, (24, 52), (40, -56), 1, False),
    ("bottom fin", 0, 48, 56, (24, 4), (40, 56), 1, False),
    ("thruster 1", 0, 40, 24, (4, 12), (78, -20), 2, False),
    ("thruster 2", 0, 40, 24, (4, 12), (78, 30), 2, False),
    ("antenna", 2, 16, 48, (8, 46), (-10, -90), 0, False),
]
BOSS2_POSES = [
    ("rest", 12, {5: 40, 6: 80, 13: 4060}, {}),
    ("laser 1", 10, {3: 3900, 4: 3880, 1: 0, 12: 200}, {}),
    ("laser 2", 8, {3: 3860, 4: 3840, 0: 4080, 12: 220}, {}),
    ("glide left", 16, {0: 60, 5: 200, 6: 260, 7: 300, 13: 3990, 14: 3940}, {}),
    ("glide right", 16, {0: 4036, 5: 3900, 6: 3860, 7: 3840, 13: 100, 14: 160}, {}),
    ("homing 1", 10, {8: 3800, 16: 4000, 5: 120}, {}),
    ("homing 2", 8, {8: 3700, 16: 3960, 5: 160, 0: 4070}, {}),
    ("blade rush 1", 8, {12: 3700, 9: 300, 10: 400, 11: 500, 0: 100}, {}),
    ("blade rush 2", 4, {12: 600, 9: 3900, 10: 3800, 11: 3700, 0: 3990}, {12: 1}),
    ("blade rush 3", 10, {12: 0, 9: 0, 10: 0, 11: 0}, {12: -1}),
    ("laser recoil", 6, {3: 200, 4: 260, 0: 40, 13: 3990}, {}),
    ("desperate", 6, {0: 3980, 5: 400, 6: 500, 7: 600, 13: 300, 14: 500, 15: 700}, {}),
    ("death", 20, {0: 300, 1: 1024, 2: 800, 3: 1600, 5: 900, 6: 1200, 12: 2048, 13: 600}, {0: 1}),
]

# --- Stage-2 guard (and the stage-4 guard, same tree): 13 parts, 12 = blade.
GUARD = [
    ("body", -1, 56, 72, (28, 36), (0, 0), 0, True),
    ("head", 0, 36, 32, (18, 30), (0, -34), -1, True),
    ("upper arm", 0, 48, 18, (6, 9), (-18, -20), -2, False),
    ("forearm", 2, 44, 16, (40, 8), (-54, -20), -3, False),
    ("hand", 3, 20, 20, (16, 10), (-90, -20), -4, False),
    ("thigh", 0, 20, 40, (10, 4), (-6, 30), 1, False),
    ("shin", 5, 18, 40, (9, 4), (-6, 64), 2, False),
    ("back arm", 0, 44, 16, (6, 8), (14, -20), 2, False),
    ("back forearm", 7, 40, 14, (4, 7), (50, -20), 3, False),
    ("booster", 0, 40, 36, (4, 18), (24, 0), 1, True),
    ("jet", 9, 48, 24, (4, 12), (60, 0), 2, False),
    ("shield", 0, 28, 64, (14, 32), (-30, 4), -1, True),
    ("blade", 4, 96, 14, (92, 7), (-96, -20), -5, True),
]
GUARD_POSES = [
    ("hold", 10, {}, {}),
    ("leave", 12, {0: 4000, 9: 200, 10: 300}, {}),
    ("entrance", 8, {0: 100, 2: 300, 3: 200, 11: 4000}, {}),
    ("aim", 8, {2: 3900, 3: 3900, 4: 3900}, {}),
    ("guard", 6, {11: 3950, 2: 200, 3: 500}, {}),
    ("kick", 6, {5: 3700, 6: 3800, 0: 60}, {}),
    ("recoil", 10, {0: 3990, 1: 4050, 2: 150}, {}),
    ("blade rush 1", 6, {2: 600, 3: 900, 4: 1000, 12: 1100, 0: 100}, {}),
    ("blade rush 2", 4, {2: 3600, 3: 3400, 4: 3300, 12: 3200, 0: 3980}, {12: -1}),
]

# --- Stage-3 boss (and the stage-4 second boss, same tree): 13 parts, 12 = muzzle.
WALKER = [
    ("core", -1, 96, 80, (48, 40), (0, 0), 0, True),
    ("shell top", 0, 112, 40, (56, 38), (0, -30), -1, True),
    ("shell bottom", 0, 104, 32, (52, 2), (0, 32), -1, True),
    ("leg 1 upper", 0, 64, 18, (4, 9), (-30, 30), 1, False),
    ("leg 1 lower", 3, 18, 72, (9, 4), (-88, 40), 2, False),
    ("leg 2 upper", 0, 64, 18, (4, 9), (-10, 34), 2, False),
    ("leg 2 lower", 5, 18, 72, (9, 4), (-66, 50), 3, False),
    ("leg 3 upper", 0, 64, 18, (60, 9), (10, 34), 2, False),
    ("leg 3 lower", 7, 18, 72, (9, 4), (66, 50), 3, False),
    ("leg 4 upper", 0, 64, 18, (60, 9), (30, 30), 1, False),
    ("leg 4 lower", 9, 18, 72, (9, 4), (88, 40), 2, False),
    ("cannon mount", 0, 40, 32, (20, 16), (-36, -8), -2, True),
    ("muzzle", 11, 56, 20, (52, 10), (-60, -8), -3, True),
]
WALKER3_POSES = [
    ("rest", 10, {}, {}),
    ("step 1", 8, {3: 200, 4: 3900, 9: 3900, 10: 200}, {}),
    ("orbit", 8, {5: 200, 6: 3900, 7: 3900, 8: 200, 11: 3900, 12: 3800}, {}),
    ("step 2", 8, {3: 3900, 4: 200, 9: 200, 10: 3900}, {}),
    ("orbit 2", 10, {0: 100, 11: 300, 12: 400}, {}),
    ("thunder", 6, {1: 3950, 2: 150, 11: 3600, 12: 3500}, {}),
    ("crouch", 12, {3: 300, 5: 300, 7: 3800, 9: 3800, 4: 3800, 10: 300}, {}),
    ("death", 16, {0: 600, 1: 1200, 2: 3200, 3: 800, 9: 3300, 12: 2048}, {0: 1}),
]
WALKER4_POSES = [
    ("charge 1", 8, {0: 200, 3: 300, 9: 300, 11: 3900, 12: 3900}, {}),
    ("rest", 10, {}, {}),
    ("turn", 8, {0: 3900, 5: 200, 7: 3900}, {}),
    ("aim", 8, {11: 3800, 12: 3700}, {}),
    ("recoil", 6, {0: 60, 11: 200, 12: 250}, {}),
    ("charge 2", 6, {0: 3900, 3: 3800, 9: 3800, 1: 100}, {}),
    ("charge 3", 4, {0: 300, 3: 400, 9: 400, 2: 3990}, {0: 1}),
]

# --- Stage-5 first boss: 16 parts, two guns (3 and 5), weak point 15.
CRAWLER = [
    ("hull", -1, 176, 96, (88, 48), (0, 0), 0, True),
    ("head", 0, 72, 56, (64, 28), (-88, -10), -1, True),
    ("gun mount 1", 0, 40, 32, (20, 16), (-30, -50), -2, True),
    ("gun barrel 1", 2, 80, 18, (76, 9), (-50, -56), -3, False),
    ("gun mount 2", 0, 40, 32, (20, 16), (30, -50), 1, True),
    ("gun barrel 2", 4, 80, 18, (76, 9), (10, -56), 2, False),
    ("front thigh", 0, 24, 64, (12, 6), (-50, 36), -1, False),
    ("front shin", 6, 22, 72, (11, 6), (-50, 92), -2, False),
    ("back thigh", 0, 24, 64, (12, 6), (50, 36), 1, False),
    ("back shin", 8, 22, 72, (11, 6), (50, 92), 2, False),
    ("tail", 0, 96, 32, (4, 16), (84, 0), 1, True),
    ("tail tip", 10, 64, 24, (4, 12), (172, 4), 2, False),
    ("fin", 0, 56, 48, (28, 46), (10, -44), 1, False),
    ("armour", 0, 96, 40, (48, 20), (0, 6), -1, True),
    ("jaw", 1, 56, 24, (52, 4), (-100, 12), -2, True),
    ("core", 0, 32, 32, (16, 16), (-20, 0), -3, True),
]
CRAWLER_POSES = [
    ("landing", 8, {6: 300, 7: 3900, 8: 300, 9: 3900, 0: 40}, {}),
    ("walk 1", 10, {6: 3900, 7: 150, 8: 200, 9: 3950}, {}),
    ("walk 2", 10, {6: 200, 7: 3950, 8: 3900, 9: 150}, {}),
    ("wade and retreat", 12, {0: 4040, 10: 200, 11: 300, 1: 60}, {}),
    ("drop and leap", 6, {6: 3700, 7: 500, 8: 3700, 9: 500, 0: 3980}, {}),
    ("aim", 8, {2: 3900, 3: 3850, 4: 3900, 5: 3850}, {}),
    ("beam rain", 6, {2: 3500, 3: 3400, 4: 3500, 5: 3400, 1: 3950, 14: 200}, {}),
    ("death", 16, {0: 500, 1: 900, 6: 1024, 8: 1024, 10: 3500, 14: 600}, {0: 1}),
]

# --- Stage-5 second boss (and its easy/normal form): 14 parts, blades 12 and 13.
def duelist(scale):
    s = lambda v: int(round(v * scale))
    return [
        ("body", -1, s(64), s(88), (s(32), s(44)), (0, 0), 0, True),
        ("head", 0, s(40), s(40), (s(20), s(38)), (0, -s(44)), -1, True),
        ("shoulder 1", 0, s(32), s(28), (s(16), s(14)), (-s(34), -s(30)), -2, False),
        ("arm 1", 2, s(72), s(20), (s(6), s(10)), (-s(34), -s(30)), -3, False),
        ("shoulder 2", 0, s(32), s(28), (s(16), s(14)), (s(34), -s(30)), 1, False),
        ("arm 2", 4, s(72), s(20), (s(6), s(10)), (s(34), -s(30)), 2, False),
        ("waist", 0, s(48), s(32), (s(24), s(4)), (0, s(40)), 1, True),
        ("skirt 1", 6, s(28), s(56), (s(14), s(4)), (-s(14), s(66)), 2, False),
        ("skirt 2", 6, s(28), s(56), (s(14), s(4)), (s(14), s(66)), 2, False),
        ("wing 1", 0, s(96), s(48), (s(92), s(24)), (-s(20), -s(20)), 3, False),
        ("wing 2", 0, s(96), s(48), (s(4), s(24)), (s(20), -s(20)), 3, False),
        ("crest", 1, s(24), s(40), (s(12), s(38)), (0, -s(82)), -1, False),
        ("blade 1", 3, s(120), s(16), (s(4), s(8)), (-s(34) + s(66), -s(30)), -4, True),
        ("blade 2", 5, s(120), s(16), (s(4), s(8)), (s(34) + s(66), -s(30)), 3, True),
    ]


DUELIST = duelist(1.0)
DUELIST_2 = duelist(0.85)
DUELIST_POSES = [
    ("entrance", 10, {9: 200, 10: 3900}, {}),
    ("rest", 12, {}, {}),
    ("guard", 8, {3: 3600, 12: 3500, 5: 500, 13: 600}, {}),
    ("dash 1", 6, {0: 300, 3: 200, 12: 100, 9: 400, 10: 3700}, {}),
    ("dash 2", 6, {0: 3800, 5: 3900, 13: 3950, 9: 3700, 10: 400}, {}),
    ("turn", 8, {0: 2048, 1: 2048, 11: 2048}, {0: 1, 1: 1, 11: 1}),
    ("dash 3", 4, {0: 200, 3: 800, 12: 900}, {}),
    ("second stroke 1", 4, {3: 3300, 12: 3200, 5: 800, 13: 900}, {12: -1}),
    ("second stroke 2", 4, {3: 900, 12: 1000, 5: 3300, 13: 3200}, {12: 1, 13: -1}),
    ("recoil", 10, {0: 4000, 3: 100, 5: 3990}, {}),
    ("death 1", 16, {0: 400, 1: 700, 9: 900, 10: 3200}, {}),
    ("death 2", 20, {0: 1024, 1: 1500, 3: 2048, 5: 2048, 12: 2048, 13: 2048}, {0: 1}),
]

# --- Final boss: 16 parts, weak point 2, laser emitters 6 to 15 on two rings.
def final_boss():
    parts = [
        ("frame", -1, 160, 160, (80, 80), (0, 0), 0, True),
        ("crown", 0, 96, 40, (48, 38), (0, -78), -1, True),
        ("eye", 0, 48, 48, (24, 24), (0, 0), -3, True),
        ("upper ring", 0, 128, 24, (64, 12), (0, -40), -2, False),
        ("lower ring", 0, 128, 24, (64, 12), (0, 40), -2, False),
        ("spine", 0, 24, 120, (12, 4), (0, 80), 1, False),
    ]
    import math
    for k in range(10):
        ring = 3 if k < 5 else 4
        base_y = -40 if k < 5 else 40
        x = int(round(-56 + 28 * (k % 5)))
        y = base_y + (-14 if k < 5 else 14)
        parts.append(("emitter %d" % (k + 1), ring, 16, 32, (8, 28 if k < 5 else 4), (x, y), -4, k % 5 == 2))
    return parts


FINAL = final_boss()
FINAL_POSES = [
    ("aim and escorts", 8, {k: (3900 if k < 11 else 200) for k in range(6, 16)}, {}),
    ("open", 10, {3: 4000, 4: 100, 1: 4060}, {}),
    ("close", 10, {}, {}),
    ("eraser aim", 6, {2: 0, 0: 3950, 1: 3980}, {}),
    ("fan lasers", 4, {k: (k - 10) * 180 % 4096 for k in range(6, 16)}, {}),
    ("fan wind-up", 6, {k: (10 - k) * 120 % 4096 for k in range(6, 16)}, {k: -1 for k in range(6, 11)}),
]

# --- The cut-scene ally: 8 parts, drawn at priority 24000; poses 66 to 68.
FRIEND = [
    ("torso", -1, 32, 44, (16, 10), (0, 0), 0, True),
    ("head", 0, 24, 24, (12, 22), (0, -4), -1, True),
    ("upper arm", 0, 28, 10, (4, 5), (8, 2), -2, False),
    ("forearm", 2, 26, 9, (4, 4), (30, 2), -3, False),
    ("sword", 3, 64, 10, (4, 5), (52, 2), -4, True),
    ("back arm", 0, 26, 10, (4, 5), (-6, 2), 1, False),
    ("leg", 0, 14, 40, (7, 4), (0, 30), 1, False),
    ("jet pack", 0, 20, 30, (18, 6), (-12, 0), 2, False),
]
FRIEND_POSES = [
    ("pose", 8, {2: 3800, 3: 3700, 4: 3600, 5: 200}, {}),
    ("slash", 3, {2: 600, 3: 800, 4: 900, 0: 100}, {2: 1, 3: 1, 4: 1}),
    ("follow-through", 6, {2: 1000, 3: 1100, 4: 1200, 0: 200, 6: 3900}, {}),
]

if __name__ == "__main__":
    write("stage2boss1.spr", spr_text(BOSS2))
    write("stage2boss1.mot", mot_text(BOSS2, BOSS2_POSES))
    write("stage2guard.spr", spr_text(GUARD))
    write("stage2guard.mot", mot_text(GUARD, GUARD_POSES))
    write("stage4guard.spr", spr_text(GUARD))
    write("stage3boss.spr", spr_text(WALKER))
    write("stage3boss.mot", mot_text(WALKER, WALKER3_POSES))
    write("stage4boss2.spr", spr_text(WALKER))
    write("stage4boss2.mot", mot_text(WALKER, WALKER4_POSES))
    write("stage5boss1.spr", spr_text(CRAWLER))
    write("stage5boss1.mot", mot_text(CRAWLER, CRAWLER_POSES))
    write("stage5boss2.spr", spr_text(DUELIST))
    write("stage5boss2.mot", mot_text(DUELIST, DUELIST_POSES))
    write("stage5boss3.spr", spr_text(FINAL))
    write("stage5boss3.mot", mot_text(FINAL, FINAL_POSES))
    write("friend.spr", spr_text(FRIEND))
    write("friend.mot", mot_text(FRIEND, FRIEND_POSES))
    write("stage5boss2_2.spr", spr_text(DUELIST_2))
    write("stage5boss2_2.mot", mot_text(DUELIST_2, DUELIST_POSES))
