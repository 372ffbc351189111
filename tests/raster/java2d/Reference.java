// Draws the drawing scripts of the raster tests with the desktop Java 2D library (no
// antialiasing, source-over on a TYPE_INT_ARGB picture) and writes the resulting pixels, so
// the tests can compare the host's raster library with it where the phone API leaves the
// rasterization open.
//
//   java Reference.java SCRIPTS OUTPUT
//
// SCRIPTS holds one operation per line; a line "end" finishes a picture. OUTPUT receives for
// each picture a line "width height" and then one line per row of hexadecimal ARGB values.
import java.awt.Color;
import java.awt.Graphics2D;
import java.awt.image.BufferedImage;
import java.io.BufferedReader;
import java.io.FileReader;
import java.io.IOException;
import java.io.PrintWriter;

public class Reference {
    // The test picture: the same function as in the C++ script runner.
    static int patternPixel(int i, int j) {
        int[] alphas = {0x00, 0x40, 0x80, 0xC0, 0xFF, 0xFF, 0xFF};
        int a = alphas[(i * 3 + j * 5) % alphas.length];
        int r = (i * 37 + j * 11) & 0xFF;
        int g = (i * 5 + j * 59 + 17) & 0xFF;
        int b = (i * i + 3 * j * j + 99) & 0xFF;
        return (a << 24) | (r << 16) | (g << 8) | b;
    }

    static BufferedImage pattern(int w, int h) {
        BufferedImage img = new BufferedImage(w, h, BufferedImage.TYPE_INT_ARGB);
        for (int j = 0; j < h; j++) {
            for (int i = 0; i < w; i++) {
                img.setRGB(i, j, patternPixel(i, j));
            }
        }
        return img;
    }

    static int num(String s) {
        return s.startsWith("0x") ? (int) Long.parseLong(s.substring(2), 16) : Integer.parseInt(s);
    }

    public static void main(String[] args) throws IOException {
        try (BufferedReader in = new BufferedReader(new FileReader(args[0]));
             PrintWriter out = new PrintWriter(args[1])) {
            BufferedImage target = null;
            Graphics2D g = null;
            BufferedImage source = null;
            String line;
            while ((line = in.readLine()) != null) {
                String[] t = line.trim().split("\\s+");
                if (t[0].isEmpty()) {
                    continue;
                }
                int[] v = new int[t.length - 1];
                for (int k = 1; k < t.length; k++) {
                    v[k - 1] = num(t[k]);
                }
                switch (t[0]) {
                    case "size":
                        target = new BufferedImage(v[0], v[1], BufferedImage.TYPE_INT_ARGB);
                        g = target.createGraphics();
                        g.setColor(Color.BLACK);
                        break;
                    case "clear":
                        for (int y = 0; y < target.getHeight(); y++) {
                            for (int x = 0; x < target.getWidth(); x++) {
                                target.setRGB(x, y, v[0]);
                            }
                        }
                        break;
                    case "set":
                        for (int y = v[1]; y < v[1] + v[3]; y++) {
                            for (int x = v[0]; x < v[0] + v[2]; x++) {
                                target.setRGB(x, y, v[4]);
                            }
                        }
                        break;
                    case "color": g.setColor(new Color(v[0], true)); break;
                    case "translate": g.translate(v[0], v[1]); break;
                    case "clip": g.setClip(v[0], v[1], v[2], v[3]); break;
                    case "cliprect": g.clipRect(v[0], v[1], v[2], v[3]); break;
                    case "fillrect": g.fillRect(v[0], v[1], v[2], v[3]); break;
                    case "drawrect": g.drawRect(v[0], v[1], v[2], v[3]); break;
                    case "line": g.drawLine(v[0], v[1], v[2], v[3]); break;
                    case "fillarc": g.fillArc(v[0], v[1], v[2], v[3], v[4], v[5]); break;
                    case "drawarc": g.drawArc(v[0], v[1], v[2], v[3], v[4], v[5]); break;
                    case "fillroundrect": g.fillRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
                    case "drawroundrect": g.drawRoundRect(v[0], v[1], v[2], v[3], v[4], v[5]); break;
                    case "poly": {
                        int n = v.length / 2;
                        int[] xs = new int[n];
                        int[] ys = new int[n];
                        for (int k = 0; k < n; k++) {
                            xs[k] = v[2 * k];
                            ys[k] = v[2 * k + 1];
                        }
                        g.fillPolygon(xs, ys, n);
                        break;
                    }
                    case "source": source = pattern(v[0], v[1]); break;
                    case "blit": g.drawImage(source, v[0], v[1], null); break;
                    case "region":
                        g.drawImage(source, v[0], v[1], v[2], v[3], v[4], v[5], v[6], v[7], null);
                        break;
                    case "scaled": g.drawImage(source, v[0], v[1], v[2], v[3], null); break;
                    case "end": {
                        out.println(target.getWidth() + " " + target.getHeight());
                        for (int y = 0; y < target.getHeight(); y++) {
                            StringBuilder row = new StringBuilder();
                            for (int x = 0; x < target.getWidth(); x++) {
                                if (x > 0) {
                                    row.append(' ');
                                }
                                row.append(String.format("%08X", target.getRGB(x, y)));
                            }
                            out.println(row);
                        }
                        g.dispose();
                        target = null;
                        g = null;
                        break;
                    }
                    default: throw new IllegalArgumentException("unknown operation: " + line);
                }
            }
        }
    }
}
