"""Writes and reads the maze TMX files (Tiled's format, CSV tile layers).

Wall tiles follow the tileset contract: local id k (0..15) is the wall whose 4-neighbour wall
mask is k (1 north, 2 east, 4 south, 8 west; off the map counts as wall), id 16 is plain road
and ids 17..23 are road variants. A gid is local id + FIRST_GID.
"""
import xml.etree.ElementTree as ET

from maze_facts import MAP_H, MAP_W, ORIGIN_X, ORIGIN_Y, TILE_SIZE

FIRST_GID = 1
ROAD_TILE = 16
ROAD_VARIANTS = range(17, 24)
TILESET_COLUMNS = 8
TILESET_COUNT = 24

NORTH, EAST, SOUTH, WEST = 1, 2, 4, 8


def world_of(i, r):
    """World cell of column i, TMX row r (row 0 is the top of the maze)."""
    return i - ORIGIN_X, (MAP_H - 1 - r) - ORIGIN_Y


def wall_mask(free, cell):
    x, y = cell
    mask = 0
    for bit, n in ((NORTH, (x, y + 1)), (EAST, (x + 1, y)), (SOUTH, (x, y - 1)),
                   (WEST, (x - 1, y))):
        if n not in free:
            mask |= bit
    return mask


def _csv(rows):
    return "\n" + ",\n".join(",".join(str(g) for g in row) for row in rows) + "\n"


def _hex(rgb):
    return "#%02x%02x%02x" % tuple(rgb)


def write_tmx(path, free, theme, ground_rgb, road_tiles, properties):
    """Writes a maze. `road_tiles` maps free cells to a road variant id; others get ROAD_TILE."""
    walls, ground = [], []
    for r in range(MAP_H):
        wall_row, ground_row = [], []
        for i in range(MAP_W):
            cell = world_of(i, r)
            if cell in free:
                wall_row.append(0)
                ground_row.append(FIRST_GID + road_tiles.get(cell, ROAD_TILE))
            else:
                wall_row.append(FIRST_GID + wall_mask(free, cell))
                ground_row.append(0)
        walls.append(wall_row)
        ground.append(ground_row)
    # Beyond the edge the maze goes on as solid wall, the tile that off-map neighbours imply.
    properties = list(properties) + [("outsideTile", FIRST_GID + NORTH + EAST + SOUTH + WEST)]
    props = "".join(f'  <property name="{k}" value="{v}"/>\n' for k, v in properties)
    tiles_w = TILESET_COLUMNS * TILE_SIZE
    tiles_h = (TILESET_COUNT // TILESET_COLUMNS) * TILE_SIZE
    text = (
        '<?xml version="1.0" encoding="UTF-8"?>\n'
        f'<map version="1.10" tiledversion="1.10.2" orientation="orthogonal" '
        f'renderorder="right-down" width="{MAP_W}" height="{MAP_H}" tilewidth="{TILE_SIZE}" '
        f'tileheight="{TILE_SIZE}" infinite="0" backgroundcolor="{_hex(ground_rgb)}" '
        'nextlayerid="3" nextobjectid="1">\n'
        f' <properties>\n{props} </properties>\n'
        f' <tileset firstgid="{FIRST_GID}" name="maze-{theme}" tilewidth="{TILE_SIZE}" '
        f'tileheight="{TILE_SIZE}" tilecount="{TILESET_COUNT}" columns="{TILESET_COLUMNS}">\n'
        f'  <image source="../Tiles/maze-{theme}.png" width="{tiles_w}" height="{tiles_h}"/>\n'
        ' </tileset>\n'
        f' <layer id="1" name="Walls" width="{MAP_W}" height="{MAP_H}">\n'
        f'  <data encoding="csv">{_csv(walls)}</data>\n'
        ' </layer>\n'
        f' <layer id="2" name="Ground" width="{MAP_W}" height="{MAP_H}">\n'
        f'  <data encoding="csv">{_csv(ground)}</data>\n'
        ' </layer>\n'
        '</map>\n')
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def read_free_cells(path):
    """Free world cells of a maze file's first tile layer (a zero gid)."""
    root = ET.parse(path).getroot()
    layer = root.find("layer")
    width = int(layer.get("width"))
    gids = [int(v) for v in layer.find("data").text.replace("\n", "").split(",")]
    free = set()
    for index, gid in enumerate(gids):
        if gid == 0:
            free.add(world_of(index % width, index // width))
    return free
