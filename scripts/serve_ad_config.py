#!/usr/bin/env python3
"""A local configuration server for trying the ad layer by hand: serves, on 127.0.0.1:8080, the
account and global documents of scripts/ad_assets/ enciphered with the build settings' pass phrase,
an icon for each promoted game (drawn here) and the connectivity probe.

    scripts/serve_ad_config.py --pvgame build/app/pvgame &
    build/app/pvgame --headless --script SCRIPT ...
"""
import argparse
import http.server
import json
import os
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import make_ad_assets  # noqa: E402  (the picture drawer and the cipher call)

ROOT = make_ad_assets.ROOT
GAMES = {"com.pvgame.tankstorm": (150, 60, 40, 255), "com.pvgame.skyrescue": (50, 110, 170, 255),
         "com.pvgame.desertconvoy": (200, 160, 80, 255)}


def icon(colour):
    p = make_ad_assets.Picture(128, 128, colour)
    p.frame(0, 0, 128, 128, 6, make_ad_assets.WHITE)
    p.text(22, 50, "PV", 7, make_ad_assets.WHITE)
    return p.png()


def routes(pvgame):
    with open(os.path.join(ROOT, "assets", "build-settings.json")) as f:
        pass_phrase = json.load(f)["cipherPassPhrase"]
    table = {"/probe": (b"ok", "text/plain")}
    with tempfile.NamedTemporaryFile("w") as pass_file:
        pass_file.write(pass_phrase + "\n")
        pass_file.flush()
        for name in ("account.xml", "global.xml"):
            with open(os.path.join(make_ad_assets.SOURCES, name), encoding="utf-8") as f:
                table["/config/" + name] = (make_ad_assets.encipher(pvgame, pass_file.name, f.read()), "text/plain")
    for package, colour in GAMES.items():
        table["/icons/" + package + ".png"] = (icon(colour), "image/png")
    return table


def main():
    parser = argparse.ArgumentParser(description=__doc__, formatter_class=argparse.RawDescriptionHelpFormatter)
    parser.add_argument("--pvgame", default=os.path.join(ROOT, "build", "app", "pvgame"))
    parser.add_argument("--port", type=int, default=8080)
    args = parser.parse_args()
    table = routes(args.pvgame)

    class Handler(http.server.BaseHTTPRequestHandler):
        def do_GET(self):
            body, kind = table.get(self.path, (None, None))
            if body is None:
                self.send_error(404)
                return
            self.send_response(200)
            self.send_header("Content-Type", kind)
            self.send_header("Content-Length", str(len(body)))
            self.end_headers()
            self.wfile.write(body)

    http.server.ThreadingHTTPServer(("127.0.0.1", args.port), Handler).serve_forever()


if __name__ == "__main__":
    main()
