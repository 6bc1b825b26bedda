INSERT INTO tabla (columna1, columna2)
VALUES (valor1, valor2);
