"""The street character: a cheerful loiterer in a beanie, facing right.

Canvas 80 x 128 (0.8 x 1.28 units before the scene's scale); his feet touch
the bottom edge. Frames: menel_rest_0..1 and menel_action<N>_<k> for the
five actions (1 wave, 2 stretch and yawn, 3 walk, 4 walk with a coffee,
5 dance).
"""

import math

from svg import Doc, circle, ellipse, group, line, path, rect, shade
import palette as P

O = P.OUTLINE
SKIN = "#f6c9a0"
BEARD = "#8a5a3c"
JACKET = "#5aa469"
PANTS = "#4169a8"
HAT = P.ORANGE
SHOE = "#5a3d2b"


def limb(x, y, length, angle_deg, color, width, joint_bend=0, end=None):
    """Two-segment limb from (x, y); angle 0 points down, positive swings forward (+x)."""
    a = math.radians(angle_deg)
    mx, my = x + math.sin(a) * length / 2, y + math.cos(a) * length / 2
    b = math.radians(angle_deg + joint_bend)
    ex, ey = mx + math.sin(b) * length / 2, my + math.cos(b) * length / 2
    parts = [path(f"M{x:.1f},{y:.1f} L{mx:.1f},{my:.1f} L{ex:.1f},{ey:.1f}", "none", stroke=O, sw=width + 5),
             path(f"M{x:.1f},{y:.1f} L{mx:.1f},{my:.1f} L{ex:.1f},{ey:.1f}", "none", stroke=color, sw=width)]
    return parts, (ex, ey)


def figure(legs=(0, 0), arms=(10, -10), bob=0, tilt=0, mouth="smile", eyes="open", prop=None, knees=(0, 0),
           elbows=(-20, -20)):
    """arms/legs: (back, front) angles. Drawn back limbs first, then body, then front limbs."""
    d = Doc(80, 128, density=1.6)
    hip = (40, 86 + bob)
    sh = (40, 58 + bob)
    leg_len, arm_len = 38, 32
    d.add(ellipse(40, 125, 22, 3, P.SHADOW, opacity=0.25))

    def leg(i):
        parts, (fx, fy) = limb(hip[0], hip[1], leg_len, legs[i], PANTS if i else shade(PANTS, -0.15), 10,
                               joint_bend=knees[i])
        parts.append(ellipse(fx + 4, min(fy, 122), 8, 4.5, SHOE, stroke=O, sw=2.5))
        return parts

    def arm(i):
        parts, (hx, hy) = limb(sh[0] + (8 if i else -7), sh[1], arm_len, arms[i], JACKET if i else shade(JACKET, -0.18), 8,
                               joint_bend=elbows[i])
        parts.append(circle(hx, hy, 4.5, SKIN, stroke=O, sw=2))
        return parts, (hx, hy)

    d.add(leg(0))
    back_arm, _ = arm(0)
    d.add(back_arm)
    # torso: jacket with a patch and a scarf
    d.add(path(f"M{28},{sh[1] - 4} Q{40},{sh[1] - 8} {52},{sh[1] - 4} L{54},{hip[1] + 2} Q{40},{hip[1] + 6} {26},{hip[1] + 2} Z",
               JACKET, stroke=O, sw=2.5))
    d.add(rect(30, hip[1] - 14, 8, 7, "#e0b15a", rx=1.5, stroke=O, sw=1.2))
    d.add(line(46, sh[1] + 2, 46, hip[1], shade(JACKET, -0.3), 2))
    d.add(path(f"M30,{sh[1] - 5} Q40,{sh[1] + 2} 52,{sh[1] - 5} L50,{sh[1] + 1} Q40,{sh[1] + 6} 32,{sh[1] + 1} Z", P.RED,
               stroke=O, sw=1.8))
    # head
    hx, hy = 42, 36 + bob
    head = [circle(hx, hy, 16, SKIN, stroke=O, sw=2.5),
            path(f"M{hx - 12},{hy + 4} Q{hx - 10},{hy + 20} {hx + 3},{hy + 19} Q{hx + 15},{hy + 18} {hx + 15},{hy + 6} "
                 f"Q{hx + 8},{hy + 10} {hx + 2},{hy + 9} Q{hx - 6},{hy + 10} {hx - 12},{hy + 4} Z", BEARD, stroke=O, sw=2)]
    if mouth == "smile":
        head.append(path(f"M{hx + 1},{hy + 10} Q{hx + 6},{hy + 14} {hx + 11},{hy + 9}", "none", stroke=O, sw=2))
    elif mouth == "open":
        head.append(ellipse(hx + 6, hy + 11, 4, 5, "#7a2e2e", stroke=O, sw=1.8))
    elif mouth == "whistle":
        head.append(circle(hx + 10, hy + 10, 2.6, "#7a2e2e", stroke=O, sw=1.5))
    if eyes == "open":
        head += [circle(hx + 4, hy - 2, 2.4, O), circle(hx + 12, hy - 2, 2.4, O), circle(hx + 4.8, hy - 2.8, 0.8, P.WHITE),
                 circle(hx + 12.8, hy - 2.8, 0.8, P.WHITE)]
    else:
        head += [path(f"M{hx + 1},{hy - 2} q3,-3 6,0 M{hx + 9},{hy - 2} q3,-3 6,0", "none", stroke=O, sw=2)]
    head += [ellipse(hx + 15, hy + 2, 3, 4, shade(SKIN, -0.08), stroke=O, sw=1.5),  # nose
             circle(hx + 1, hy + 4, 3, "#f2a08a", opacity=0.6)]
    # beanie with a pompom
    head += [path(f"M{hx - 16},{hy - 9} Q{hx - 16},{hy - 29} {hx},{hy - 29} Q{hx + 16},{hy - 29} {hx + 17},{hy - 10} Z", HAT,
                  stroke=O, sw=2.5),
             rect(hx - 17, hy - 14, 35, 7, shade(HAT, -0.15), rx=3, stroke=O, sw=2),
             circle(hx - 3, hy - 31, 5, P.YELLOW, stroke=O, sw=2)]
    d.add(group(head, transform=f"rotate({tilt} {hx} {hy + 14})"))
    d.add(leg(1))
    front_arm, hand = arm(1)
    d.add(front_arm)
    if prop == "coffee":
        x, y = hand
        d.add(path(f"M{x - 5},{y - 12} L{x + 5},{y - 12} L{x + 4},{y + 1} L{x - 4},{y + 1} Z", P.WHITE, stroke=O, sw=1.8),
              rect(x - 5.5, y - 14, 11, 3, BEARD, rx=1.5), rect(x - 4.5, y - 7, 9, 3, P.RED))
        d.add(path(f"M{x - 1},{y - 17} q-3,-4 0,-8 M{x + 3},{y - 18} q-3,-4 0,-8", "none", stroke=P.WHITE, sw=1.6, opacity=0.8))
    if prop == "zzz":
        d.add(path("M58,10 l8,0 l-8,8 l8,0", "none", stroke=P.BLUE, sw=2.2), path("M68,2 l5,0 l-5,5 l5,0", "none", stroke=P.BLUE, sw=1.8))
    if prop == "notes":
        d.add(path("M62,16 l0,-10 l6,-2 l0,10", "none", stroke=P.PURPLE, sw=2), circle(60, 16, 2.6, P.PURPLE), circle(66, 14, 2.6, P.PURPLE))
    if prop == "sparkle":
        d.add(path("M10,20 l2,-6 l2,6 l6,2 l-6,2 l-2,6 l-2,-6 l-6,-2 z", P.YELLOW, stroke=O, sw=1))
    return d


def frames():
    out = {}
    out["menel_rest_0"] = figure(legs=(-4, 4), arms=(6, -6), elbows=(-10, -10))
    out["menel_rest_1"] = figure(legs=(-4, 4), arms=(7, -5), elbows=(-12, -12), bob=1, eyes="closed")
    # 1: wave
    for k, bend in enumerate((30, 55, 30)):
        out[f"menel_action1_{k}"] = figure(legs=(-4, 4), arms=(8, 118), elbows=(-10, bend), mouth="open")
    # 2: stretch and yawn
    out["menel_action2_0"] = figure(legs=(-4, 4), arms=(150, 130), elbows=(20, 25), mouth="open", eyes="closed", bob=-1)
    out["menel_action2_1"] = figure(legs=(-4, 4), arms=(172, 140), elbows=(8, 25), mouth="open", eyes="closed", bob=-2,
                                    tilt=-6, prop="zzz")
    out["menel_action2_2"] = figure(legs=(-4, 4), arms=(20, -20), elbows=(-40, -40), mouth="smile", eyes="closed", bob=1)
    # 3: walk
    walk = [((-22, 22), (22, -22), (0, -25)), ((-8, 8), (8, -8), (-20, -10)), ((22, -22), (-22, 22), (-25, 0)),
            ((8, -8), (-8, 8), (-10, -20))]
    for k, (legs, arms, knees) in enumerate(walk):
        out[f"menel_action3_{k}"] = figure(legs=legs, arms=arms, knees=knees, bob=-1 if k % 2 else 0)
    # 4: walk with a coffee, whistling
    for k, (legs, arms, knees) in enumerate(walk):
        out[f"menel_action4_{k}"] = figure(legs=legs, arms=(arms[0], 70), elbows=(-20, -95), knees=knees,
                                           bob=-1 if k % 2 else 0, prop="coffee", mouth="whistle")
    # 5: dance
    out["menel_action5_0"] = figure(legs=(-14, 10), arms=(140, 40), elbows=(30, -40), tilt=8, prop="notes", mouth="open")
    out["menel_action5_1"] = figure(legs=(-6, 26), arms=(40, 140), elbows=(-40, 30), tilt=-8, bob=-4, knees=(0, -40),
                                    prop="sparkle")
    out["menel_action5_2"] = figure(legs=(-20, 14), arms=(165, 125), elbows=(10, 35), tilt=4, bob=-2, prop="notes")
    return out


def sprites():
    return frames()
